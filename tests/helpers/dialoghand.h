// Answers the program's modal dialogs from inside their own loops, the way
// a user would. A helper window of a foreign instance (so that no search
// for the clock's own windows finds it) looks for a visible top-level
// window with the caption and runs a step on it, look after look, until
// the step says it is done; by then the step must have ended the dialog.
//
// The looks come either from a timer every few milliseconds, for a loop
// that runs in real time (the dialog's timers and paints go on between
// looks), or from a message the helper posts itself, which only a running
// loop delivers, for a loop whose timers run on simulated time. Posted
// looks stop after a bounded number while no dialog is up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win/windows.h"

namespace testhelpers {

class TDialogHand {
public:
    // True when done with the dialog.
    using TStep = std::function<bool(HWND dialog)>;
    // Done with the dialog at once (a step's answer, if any, is ignored).
    using TAction = std::function<void(HWND dialog)>;
    enum class TPace { Timer, Posted };

    explicit TDialogHand(TPace pace = TPace::Timer) : Pace(pace) {
        WNDCLASS wc;
        wc.lpfnWndProc = &TDialogHand::Proc;
        wc.hInstance = ForeignInstance();
        wc.lpszClassName = "TickwellTestDialogHand";
        RegisterClass(&wc); // a second registration fails harmlessly
        Helper = CreateWindow("TickwellTestDialogHand", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                              nullptr, ForeignInstance(), nullptr);
        Hands().push_back(this);
        if (Pace == TPace::Timer)
            SetTimer(Helper, 1, 10, nullptr);
    }
    // Presses `button` on every dialog with the caption that comes up,
    // after `look` had a look at it.
    TDialogHand(const std::string& caption, int button, std::function<void(HWND)> look = {})
        : TDialogHand(TPace::Timer) {
        Expect(caption, Pressing(button, std::move(look)), true);
    }
    ~TDialogHand() {
        if (Pace == TPace::Timer)
            KillTimer(Helper, 1);
        DestroyWindow(Helper);
        Hands().erase(std::find(Hands().begin(), Hands().end(), this));
    }
    TDialogHand(const TDialogHand&) = delete;
    TDialogHand& operator=(const TDialogHand&) = delete;

    // The next dialog with this caption gets `step` (each one, when `every`).
    void Expect(const std::string& caption, TStep step, bool every = false) {
        Rules.push_back({caption, std::move(step), every});
        Tries = 0;
        LookAgain();
    }
    void Forget() { Rules.clear(); }

    static void Press(HWND dialog, int id) {
        PostMessage(dialog, WM_COMMAND, WPARAM(MAKELONG(WORD(id), BN_CLICKED)),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static TStep Pressing(int id, std::function<void(HWND)> look = {}) {
        return [id, look = std::move(look)](HWND dialog) {
            if (look)
                look(dialog);
            Press(dialog, id);
            return true;
        };
    }

    static HINSTANCE ForeignInstance() {
        return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x2000});
    }

    int Answered = 0; // dialogs a step was done with
    HWND Helper = nullptr;

private:
    static constexpr UINT WM_LOOK = WM_USER + 300;
    static constexpr int MaxPostedTries = 2000;
    // Timer looks at a dialog after its step was done, before calling it stuck.
    static constexpr int MaxLooksAfter = 100;

    struct TRule {
        std::string Caption;
        TStep Step;
        bool Every = false;
        HWND Done = nullptr; // the last dialog the step was done with
    };

    static std::vector<TDialogHand*>& Hands() {
        static std::vector<TDialogHand*> hands;
        return hands;
    }
    struct TSearch {
        const std::string* Caption;
        HWND Skip;
        HWND Found;
    };
    static BOOL FindCaption(HWND hwnd, LPARAM data) {
        auto* search = reinterpret_cast<TSearch*>(data);
        char text[128] = {};
        GetWindowText(hwnd, text, sizeof text);
        if (*search->Caption == text && IsWindowVisible(hwnd) && hwnd != search->Skip) {
            search->Found = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    static HWND Find(const std::string& caption, HWND skip = nullptr) {
        TSearch search{&caption, skip, nullptr};
        EnumWindows(&TDialogHand::FindCaption, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }

    void LookAgain() {
        if (Pace == TPace::Posted && !Posted && !Rules.empty() && Tries++ < MaxPostedTries)
            Posted = PostMessage(Helper, WM_LOOK, 0, 0) != FALSE;
    }

    // A dialog its step was done with and that is still up after many
    // looks: say so, and end it from outside rather than leave the test
    // waiting for ever.
    void WatchEnded() {
        if (!Ended)
            return;
        if (!IsWindow(Ended) || !IsWindowVisible(Ended)) {
            Ended = nullptr;
            return;
        }
        if (++LooksAfter > MaxLooksAfter) {
            ADD_FAILURE() << "the dialog stayed open after its step was done";
            EndDialog(Ended, IDCANCEL);
            Ended = nullptr;
        }
    }

    void Look() {
        if (Pace == TPace::Timer)
            WatchEnded();
        for (std::size_t i = 0; i < Rules.size(); ++i) {
            HWND dialog = Find(Rules[i].Caption, Rules[i].Every ? Rules[i].Done : nullptr);
            if (!dialog)
                continue;
            // The step may run loops of its own that look again: it runs
            // out of the list.
            TRule rule = std::move(Rules[i]);
            Rules.erase(Rules.begin() + std::ptrdiff_t(i));
            const bool done = rule.Step(dialog);
            if (done) {
                ++Answered;
                rule.Done = Ended = dialog;
                LooksAfter = 0;
            }
            if (!done || rule.Every)
                Rules.insert(Rules.begin() + std::ptrdiff_t(std::min(i, Rules.size())), std::move(rule));
            if (!done)
                LookAgain();
            return;
        }
        LookAgain();
    }

    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        for (TDialogHand* hand : Hands())
            if (hand->Helper == hwnd) {
                if (message == WM_TIMER && hand->Pace == TPace::Timer) {
                    hand->Look();
                    return 0;
                }
                if (message == WM_LOOK && hand->Pace == TPace::Posted) {
                    hand->Posted = false;
                    hand->Look();
                    return 0;
                }
            }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    TPace Pace;
    std::vector<TRule> Rules;
    int Tries = 0;
    bool Posted = false;
    HWND Ended = nullptr;
    int LooksAfter = 0;
};

} // namespace testhelpers
