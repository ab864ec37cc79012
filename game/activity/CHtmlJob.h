// The work window on "job.htm": one job per work type (the best one the pet's experience in that
// type has reached), a repetition counter per row, and the activity cycle of work: the start
// request, the countdown while the pet is away, the end request, the gains the pet reports and
// the next repetition. The object outlives its window (the pet works on with the window closed);
// whoever opens it keeps it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/activity/ActivityWindowT.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/GameShell.h"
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

class CHtmlJob : public ActivityWindowT<CHtmlJob, JobInfo> {
public:
    using Base = CWinHtmlT<CHtmlJob>;

    CHtmlJob(GameShell& shell, ActivityHost& host);

    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

    // A click on the element of that id, as the page reports it.
    void OnHtmlCommand(const std::string& id);
    // The information panel of the job.
    void ShowJobInfo(int jobId);

    const std::map<int, JobInfo>& Jobs() const { return jobs_; }
    const JobInfo* CurrentJob() const { return current_; }

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    void ShowRowInfo(int id) override { ShowJobInfo(id); }
    void OnActivityTick() override;
    bool MayRepeat(const JobInfo& job, const PetFigures& pet) override;
    void OnRowsBound() override;
    void StartRow(int jobId) override;
    void LoadJobs();

    std::map<int, JobInfo> jobs_;
    std::map<int, std::vector<JobInfo*>> byType_;
    int workExp_[5] = {};
};
