#pragma once

// What the tests of the spectrogram and persistence-spectrum windows share:
// a window fed directly (no thread) with a recording view, a block of two
// tones, and the view's inputs.

#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/CKCArrayTD.h"
#include "plotting/CWPlotImageWndw.h"
#include "plotting/CWPlotWindow.h"
#include "plotting/testsupport/CKRecordingPlotView.h"

constexpr double kTestRate = 1e6;

// A unit tone at f1 in the first half of the block and at f2 in the second.
inline std::unique_ptr<CKCArrayTD> TwoTones(int n, double f1, double f2)
{
    auto block = std::make_unique<CKCArrayTD>(n);
    for (int i = 0; i < n; i++) {
        const double phase = 2 * M_PI * std::fmod((i < n / 2 ? f1 : f2) * i / kTestRate, 1.0);
        block->GetData()[i] = CKComplex(static_cast<float>(std::cos(phase)), static_cast<float>(std::sin(phase)));
    }
    block->SetSampleRate(kTestRate);
    block->SetCenterFreq(915e6);
    return block;
}

// A client area of clientWidth x clientHeight with the canvas inside it.
inline void Resize(CWPlotWindow& window, QSize client, const CKRect& canvas)
{
    CWPlotInput input;
    input.type = CWPlotInput::Type::Resize;
    input.clientSize = client;
    input.canvas = canvas;
    input.toolbarVisible = true;
    window.OnViewInput(input);
}

inline void Command(CWPlotWindow& window, int id, std::wstring fileName = {}, int filter = 0)
{
    CWPlotInput input = CWPlotInput::MakeCommand(id);
    input.fileName = std::move(fileName);
    input.filter = filter;
    window.OnViewInput(input);
}

// A press at start and a release after dragging to end.
inline void Drag(CWPlotWindow& window, QPoint start, QPoint end)
{
    CWPlotInput down;
    down.type = CWPlotInput::Type::MouseDown;
    down.point = start;
    window.OnViewInput(down);
    CWPlotInput up;
    up.type = CWPlotInput::Type::MouseUp;
    up.point = end;
    up.dragStart = start;
    up.dragEnd = end;
    window.OnViewInput(up);
}

inline void DialogResult(CWPlotWindow& window, int kind, std::any record)
{
    CWPlotInput input;
    input.type = CWPlotInput::Type::DialogResult;
    input.dialogKind = kind;
    input.result = std::move(record);
    window.OnViewInput(input);
}

inline QRgb Pixel(const CKRecordingPlotView& view, int x, int y)
{
    return view.LastFrame().image.pixel(x, y);
}

using WindowChange = std::pair<const char*, std::function<void()>>;

// Shows the window blocks of moving tones (show feeds, computes and draws
// one), a few before any change and two after each, and expects every frame on the canvas to be the whole picture
// drawn afresh (RenderPicture within the canvas), though it drew the
// background and the axes once per layout.
inline void ExpectFramesAsDrawnAfresh(CWPlotImageWndw& window, const CKRecordingPlotView& view,
    const std::function<void(const CKCArrayTD*)>& show, const std::vector<WindowChange>& changes)
{
    int blocks = 0;
    const auto feedAndCompare = [&](const char* name) {
        const auto block = TwoTones(1 << 12, -3e5 + 4e4 * (blocks % 12), 1e5 - 3e4 * (blocks % 7));
        ++blocks;
        show(block.get());
        const QImage frame = view.LastFrame().image;
        EXPECT_TRUE(window.FrameOverBackdrop()) << name;
        EXPECT_EQ(frame, window.RenderPicture().copy(frame.rect())) << name << ", block " << blocks;
    };
    for (int i = 0; i < 3; i++)
        feedAndCompare("first blocks");
    for (const auto& [name, change] : changes) {
        change();
        feedAndCompare(name);
        feedAndCompare(name);
    }
}
