// What the activity windows (work, school, fight school) share: the window made under a parent
// without taking the activation, the message box, the activity cycle of one kind (the stop
// question, the start and end replies, the countdown and the repetitions of a series) and, for the
// work and school windows, their one list page. Info is a row of the window's table with an id and
// a name; each window keeps its own start checks and says what lets a series go on. The object
// outlives its window (the pet stays away with the window closed).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Log.h"
#include "foundation/data/CTableCSV.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/GameShell.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

// How a list page names its parts: the information panel "<prefix>Info" with "<prefix>Intro1"
// and "<prefix>Time", the progress panel "<prefix>Progress" with "<prefix>Intro2" and
// "<prefix>TimeRemained"; the pet's state while the activity runs; the stop question (a tip text
// of the host when `stopTip`).
struct ActivityListPage {
    const char* prefix;
    const char* busyState;
    const char* stopQuestion;
    bool stopTip;
};

template <class T, class Info>
class ActivityWindowT : public CWinHtmlT<T>,
                        public CpetCenterSubWnd,
                        public ProtocolDispatcher::ProtocolHandle,
                        public ActivityTimer::Owner {
public:
    using HtmlBase = CWinHtmlT<T>;

    BEGIN_MSG_MAP(ActivityWindowT)
        MESSAGE_HANDLER(kPageElementMessage, OnPageElementMessage)
        CHAIN_MSG_MAP(HtmlBase)
    END_MSG_MAP()

    // The pet centre's way: the window made under the parent, not shown; null when it could not be
    // made or the program does not answer for the activities.
    HWND CreateAsChild(HWND parent) override
    {
        if (!host_.IsReady()) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: no activity host\n",
                this->GetPageName().c_str());
            return nullptr;
        }
        return this->Create(parent, 0);
    }

    // Makes the window under the parent (again after a close) and shows it without taking the
    // activation; null when it could not be made.
    HWND CreateSubWindow(HWND parent)
    {
        if (IsOpen())
            return this->m_hWnd;
        if (!this->Create(parent, 0))
            return nullptr;
        this->ShowWindow(SW_SHOWNOACTIVATE);
        return this->m_hWnd;
    }

    bool OnProtocol(int replyId, int result) override { return OnActivityReply(replyId, result); }

    void OnTimer(int id) override
    {
        if (id == ActivityTimer::kTick) {
            if (IsOpen())
                OnActivityTick();
            return;
        }
        if (id == ActivityTimer::kDone) {
            if (timer_)
                timer_->Stop();
            SendActivityEnd(shell_, kind_.type);
        }
    }

    int Repetitions() const { return repetitions_; }
    const std::map<int, ListRow>& Rows() const { return rows_; }
    ActivityTimer* Timer() const { return timer_.get(); }
    HWND Page() const { return this->pageWindow_ ? this->pageWindow_->m_hWnd : nullptr; }

protected:
    // forgetFailedStart: a refused start also drops the series (otherwise the next start click
    // sets it again). The list page names the page's parts (kept by the caller).
    ActivityWindowT(const char* windowClass, GameShell& shell, ActivityHost& host, int type, bool forgetFailedStart,
                    const ActivityListPage& listPage)
        : HtmlBase(FindWindowClass(windowClass)->page),
          shell_(shell),
          host_(host),
          kind_(*FindActivityKind(type)),
          listPage_(listPage),
          forgetFailedStart_(forgetFailedStart)
    {
    }
    // The pet may still be away: the object goes without a word to the server.
    ~ActivityWindowT() override { timer_.reset(); }

    // Every countdown tick while the window is open.
    virtual void OnActivityTick() = 0;
    // Whether the next repetition of the series may start with these figures.
    virtual bool MayRepeat(const Info& info, const PetFigures& pet) = 0;
    // The kind's board values when the pet sets off.
    virtual std::vector<int> StartValues(const Info& info) { return {info.id}; }

    bool IsOpen() const { return this->m_hWnd && ::IsWindow(this->m_hWnd); }
    HWND OpenWindow() const { return IsOpen() ? this->m_hWnd : nullptr; }
    void Box(const char* text) { shell_.ShowMessage(OpenWindow(), text, "提示", 0); }
    bool Affords(int price) { return HasCopper(shell_, price); }

    // Whether the pet may set off: not in one of the busy states (the box says it is at it
    // already) and in one of the idle states (the box says to finish first).
    bool FreeToStart(const char* busyStates, const char* busyText, const char* idleStates, const char* notIdleText)
    {
        if (PetInState(shell_, busyStates)) {
            Box(busyText);
            return false;
        }
        if (!PetInState(shell_, idleStates)) {
            Box(notIdleText);
            return false;
        }
        return true;
    }
    // Whether the pet's level, stamina and mood reach the needs; the box of the first short.
    bool MeetsNeeds(const PetFigures& pet, int level, int stamina, int mood)
    {
        if (pet.level < level) {
            Box("你的宠物等级太低了……");
            return false;
        }
        if (pet.stamina < stamina) {
            Box("你的宠物已经很累了，去给TA吃点补品吧。");
            return false;
        }
        if (pet.mood < mood) {
            Box("你的宠物看上去似乎很不开心，请好好照顾TA再试试看。");
            return false;
        }
        return true;
    }
    std::string TimeLeftText() const { return timer_ ? timer_->TimeLeftText() : std::string("00:00"); }

    // A click on a list row (notification 1, "item_n") shows row n's information unless the pet is
    // in the state; a click (kElementClick) goes to the window's command. Anything else is not ours.
    LRESULT OnListPageElement(WPARAM wParam, LPARAM lParam, BOOL& handled, const char* busyState)
    {
        const std::string id = NotifiedElementId(lParam);
        if (wParam == 1) {
            if (id.compare(0, 5, "item_") == 0 && !PetInState(shell_, busyState))
                ShowRowInfo(ElementNumber(id.substr(5)));
            return 0;
        }
        if (wParam == kElementClick) {
            OnListCommand(id);
            return 0;
        }
        handled = FALSE;
        return 0;
    }
    virtual void ShowRowInfo(int /*id*/) {}
    // By default the list page's commands.
    virtual void OnListCommand(const std::string& id) { OnListPageCommand(id); }
    // The page's notifications; by default those of the list page.
    virtual LRESULT OnPageElement(WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        return OnListPageElement(wParam, lParam, handled, listPage_.busyState);
    }

    // "stop": after the question, the series ends and the pet is called back (only while away).
    void StopSeries(const std::string& question)
    {
        if (!PetInState(shell_, kind_.busyStates))
            return;
        if (shell_.ShowMessage(OpenWindow(), question.c_str(), "提示", 4) != IDOK)
            return;
        repetitions_ = 0;
        if (timer_)
            timer_->Stop();
        SendActivityEnd(shell_, kind_.type);
    }

    // The start checks passed: the series begins with the first request.
    void BeginSeries(const Info& info, int repetitions)
    {
        repetitions_ = repetitions;
        current_ = &info;
        SendActivityStart(shell_, kind_.type, info.id);
    }

    // The start and end replies of this kind; false for any other reply.
    bool OnActivityReply(int replyId, int result)
    {
        if (replyId != kRepStartActivity && replyId != kRepEndActivity)
            return false;
        if (LastActivityState(shell_) != kind_.type)
            return false;
        if (replyId == kRepStartActivity)
            OnStartReply(result);
        else
            OnEndReply(result);
        return true;
    }

    // Each row of the game table after its header, with its N numbers and M texts as the columns
    // named give them (a missing cell reads 0 or empty); no row when the table cannot be read.
    template <size_t N, size_t M, class Take>
    static void ForEachTableRow(const char* file, const char* numberColumns, const char* textColumns, Take take)
    {
        CTableCSV table;
        if (!LoadGameTable(table, file))
            return;
        for (unsigned row = 1; row < table.GetRowCount(); ++row) {
            int numbers[N] = {};
            table.GetInts(row, numbers, numberColumns);
            std::string texts[M];
            table.GetStrings(row, texts, textColumns);
            take(numbers, texts);
        }
    }

    // The list page of the work and school windows. Their rows: the values for the placeholders
    // of the page's "<item>" block, by row id.
    using ListValues = std::vector<std::pair<int, std::vector<std::string>>>;

    // The page's "<item>" block replaced by one filled row per entry; the rows (with a progress
    // bar when `progress`) are bound once the window is made.
    void FillListPage(std::string& page, const char* placeholders, const ListValues& values, bool progress)
    {
        RowTemplate row;
        row.FindPlaceholders(TagBlockInner(page, "<item>", "</item>"), placeholders);
        rows_.clear();
        std::string rowsText;
        for (const auto& [id, fields] : values) {
            rows_[id] = ListRow::ForId(id, progress);
            rowsText += row.Fill(fields);
        }
        ReplaceTagBlock(page, "<item>", "</item>", rowsText);
    }

    // The page made: the rows bound, and while the pet is away the progress panel with the rows
    // disabled, otherwise the information panel of the first row (`first`, when there is one).
    void ShowListPage(const Info* first)
    {
        HELEMENT root = PageRoot(Page());
        for (auto& [id, row] : rows_)
            row.Bind(root);
        OnRowsBound();
        const std::string prefix = listPage_.prefix;
        const bool busy = PetInState(shell_, listPage_.busyState);
        ShowElement(FindById(root, prefix + "Info"), !busy);
        ShowElement(FindById(root, prefix + "Progress"), busy);
        for (const auto& [id, row] : rows_)
            row.Enable(!busy);
        if (busy) {
            RefreshListProgress();
        } else if (first) {
            if (HELEMENT item = FindById(root, "item_" + std::to_string(first->id)))
                htmlayout::dom::element(item).set_state(STATE_CURRENT | STATE_EXPANDED);
            ShowListInfo(*first);
        }
        if (root)
            htmlayout::dom::element(root).update(true);
        CenterOnOwner(this->m_hWnd);
    }
    // After the rows were bound, before the panels show.
    virtual void OnRowsBound() {}

    // The information panel of a row: its intro and its duration.
    void ShowListInfo(const Info& info)
    {
        HELEMENT root = PageRoot(Page());
        const std::string prefix = listPage_.prefix;
        SetElementText(FindById(root, prefix + "Intro1"), info.intro);
        SetElementText(FindById(root, prefix + "Time"), std::to_string(info.duration));
        if (HELEMENT panel = FindById(root, prefix + "Info"))
            htmlayout::dom::element(panel).update();
    }

    // The progress panel: the intro of the activity under way and the time left.
    void RefreshListProgress()
    {
        HELEMENT root = PageRoot(Page());
        if (!root)
            return;
        const std::string prefix = listPage_.prefix;
        SetElementText(FindById(root, prefix + "Intro2"), current_ ? current_->intro : std::string());
        SetElementText(FindById(root, prefix + "TimeRemained"), TimeLeftText());
        if (HELEMENT progress = FindById(root, prefix + "Progress"))
            htmlayout::dom::element(progress).update();
    }

    // A click in the list: "stop" asks and ends the series, the counters step, and any other id
    // is the start of the row it names.
    void OnListPageCommand(const std::string& id)
    {
        if (lstrcmpiA(id.c_str(), "stop") == 0) {
            StopSeries(listPage_.stopTip ? host_.TipText(listPage_.stopQuestion) : std::string(listPage_.stopQuestion));
            return;
        }
        if (StepRepetitionCounter(rows_, id))
            return;
        StartRow(ElementNumber(id));
    }
    // The start checks of the row and, when they pass, BeginSeries.
    virtual void StartRow(int /*id*/) {}

    GameShell& shell_;
    ActivityHost& host_;
    const ActivityKind& kind_;
    int repetitions_ = 0;
    const Info* current_ = nullptr;
    std::unique_ptr<ActivityTimer> timer_;
    std::map<int, ListRow> rows_;
    const ActivityListPage& listPage_;

private:
    LRESULT OnPageElementMessage(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        return OnPageElement(wParam, lParam, handled);
    }

    void CloseOpenWindow()
    {
        if (IsOpen())
            ::PostMessageA(this->m_hWnd, WM_CLOSE, 0, 0);
    }

    void OnStartReply(int result)
    {
        RepublishOwnPet(shell_);
        if (result != 0 || !current_) {
            Box("请再试一次，网络连接可能有问题也可能是宠物属性不够");
            if (forgetFailedStart_) {
                current_ = nullptr;
                repetitions_ = 0;
            }
            PostDataChanged(OpenWindow());
            return;
        }
        timer_ = std::make_unique<ActivityTimer>(*this, host_, ActivityDurationMs(shell_));
        AnnounceActivityStart(shell_, host_, kind_, current_->name, StartValues(*current_));
        const HWND window = OpenWindow();
        CloseOpenWindow();
        PostDataChanged(window);
    }

    void OnEndReply(int result)
    {
        if (kind_.tellsFirst) {
            ShowActivityGains(shell_, host_, kind_, result);
            RepublishOwnPet(shell_);
        } else {
            RepublishOwnPet(shell_);
            ShowActivityGains(shell_, host_, kind_, result);
        }
        PostDataChanged(OpenWindow());
        if (result == 0 && current_) {
            --repetitions_;
            if (repetitions_ > 0 && MayRepeat(*current_, ReadPetFigures(host_.OwnPet()))) {
                timer_.reset();
                SendActivityStart(shell_, kind_.type, current_->id);
                return;
            }
        }
        AnnounceActivityEnd(shell_, kind_);
        timer_.reset();
        current_ = nullptr;
        repetitions_ = 0;
        CloseOpenWindow();
    }

    bool forgetFailedStart_;
};
