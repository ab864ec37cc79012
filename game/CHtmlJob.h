// The work window on "job.htm": one job per work type (the best one the pet's experience in that
// type has reached), a repetition counter per row, and the activity cycle of work: the start
// request, the countdown while the pet is away, the end request, the gains the pet reports and
// the next repetition. The object outlives its window (the pet works on with the window closed);
// whoever opens it keeps it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ActivityKinds.h"
#include "game/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

// One row of "job.txt"; the duration is in minutes (server time units times the time unit).
struct JobInfo {
    int id = 0;
    int type = 0;
    int requiredLevel = 0;
    int power = 0;
    int emotion = 0;
    int duration = 0;
    int levelUpExp = 0;
    std::string name;
    std::string intro;
    std::string icon;
};

class CHtmlJob : public CWinHtmlT<CHtmlJob>, public ProtocolDispatcher::ProtocolHandle, public ActivityTimer::Owner {
public:
    using Base = CWinHtmlT<CHtmlJob>;

    CHtmlJob(GameShell& shell, ActivityHost& host);
    ~CHtmlJob() override;

    // Makes the window under the parent (again after a close) and shows it without taking the
    // activation; null when it could not be made.
    HWND CreateSubWindow(HWND parent);

    BEGIN_MSG_MAP(CHtmlJob)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnPageElement)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    void OnTimer(int id) override;
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

    // A click on the element of that id, as the page reports it.
    void OnHtmlCommand(const std::string& id);
    // The information panel of the job.
    void ShowJobInfo(int jobId);

    const std::map<int, JobInfo>& Jobs() const { return jobs_; }
    const std::map<int, ListRow>& Rows() const { return rows_; }
    int Repetitions() const { return repetitions_; }
    const JobInfo* CurrentJob() const { return current_; }
    ActivityTimer* Timer() const { return timer_.get(); }
    HWND Page() const { return pageWindow_ ? pageWindow_->m_hWnd : nullptr; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPageElement(UINT, WPARAM, LPARAM, BOOL&);
    void LoadJobs();
    std::string BuildPage();
    void RefreshProgress();
    void StartJob(int jobId);
    void OnStartReply(int result);
    void OnEndReply(int result);
    bool InState(const char* names) const;
    void Box(const char* text);
    bool IsOpen() const { return m_hWnd && ::IsWindow(m_hWnd); }

    GameShell& shell_;
    ActivityHost& host_;
    std::map<int, JobInfo> jobs_;
    std::map<int, std::vector<JobInfo*>> byType_;
    std::map<int, ListRow> rows_;
    int workExp_[5] = {};
    std::string pageText_;
    int repetitions_ = 0;
    const JobInfo* current_ = nullptr;
    std::unique_ptr<ActivityTimer> timer_;
};
