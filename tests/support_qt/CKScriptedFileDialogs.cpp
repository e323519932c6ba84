/*
 * Installs a Provider as the file-dialog provider while the object lives. Answer and Cancel queue
 * results. Each Ask records its request and calls done at once with the oldest queued result.
 */
#include "tests/support_qt/CKScriptedFileDialogs.h"

class CKScriptedFileDialogs::Provider : public CWFileDialogProvider
{
public:
    void Ask(QWidget*, const CWFileDialogRequest& request, Done done) override
    {
        requests.push_back(request);
        // A default-constructed result is what Cancel queues, so an empty queue answers as a
        // cancel.
        CWFileDialogResult result;
        if (!answers.empty()) {
            result = answers.front();
            answers.pop_front();
        }
        done(result);
    }

    std::deque<CWFileDialogResult> answers;
    std::vector<CWFileDialogRequest> requests;
};

CKScriptedFileDialogs::CKScriptedFileDialogs()
    : provider(std::make_shared<Provider>())
{
    CWFileDialogProvider::Install(provider);
}

CKScriptedFileDialogs::~CKScriptedFileDialogs()
{
    CWFileDialogProvider::Install(nullptr);
}

void CKScriptedFileDialogs::Answer(std::wstring fileName, int filter)
{
    provider->answers.push_back({ true, std::move(fileName), filter });
}

void CKScriptedFileDialogs::Cancel()
{
    provider->answers.push_back({});
}

const std::vector<CWFileDialogRequest>& CKScriptedFileDialogs::Requests() const
{
    return provider->requests;
}
