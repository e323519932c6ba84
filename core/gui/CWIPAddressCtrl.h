#pragma once

#include <QFrame>
#include <QLineEdit>

#include <array>
#include <cstdint>

// An IPv4 address entry: four fields of 0-255 separated by dots. Typing a
// dot, or a third digit, moves to the next field; a number above 255 becomes
// 255. A blank field reads as 0.
class CWIPAddressCtrl : public QFrame
{
    Q_OBJECT

public:
    explicit CWIPAddressCtrl(QWidget* parent = nullptr);

    // The four bytes packed first field highest (192.168.1.2 is 0xC0A80102).
    void SetAddress(uint32_t address);
    uint32_t GetAddress() const;
    std::array<int, 4> GetFields() const;
    // Blanks every field.
    void ClearAddress();
    bool IsBlank() const;

    QLineEdit* Field(int i) const { return fields[i]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnFieldEdited(int i);
    void FocusField(int i);
    void LayOut();

    std::array<QLineEdit*, 4> fields {};
    std::array<QWidget*, 3> dots {};
};
