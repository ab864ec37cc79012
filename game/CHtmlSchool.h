// The school window on "school.htm": the courses the server left the pet classes of (the selected
// role's five course entries), each with its price, needs and repetition counter, and the
// activity cycle of school: a class costs copper, and a series stops when the copper runs short.
// The object outlives its window; whoever opens it keeps it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/ActivityKinds.h"
#include "game/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

// One row of "school.txt"; the duration is in minutes (server time units times the time unit).
struct CourseInfo {
    int id = 0;
    int requiredLevel = 0;
    int moodNeed = 0;
    int staminaNeed = 0;
    int price = 0;
    int duration = 0;
    int requiredCourse = 0;
    int courseTime = 0;
    std::string name;
    std::string intro;
    std::string tip;
    std::string icon;
};

class CHtmlSchool : public CWinHtmlT<CHtmlSchool>,
                    public ProtocolDispatcher::ProtocolHandle,
                    public ActivityTimer::Owner {
public:
    using Base = CWinHtmlT<CHtmlSchool>;

    CHtmlSchool(GameShell& shell, ActivityHost& host);
    ~CHtmlSchool() override = default;

    // Makes the window under the parent (again after a close) and shows it without taking the
    // activation; null when it could not be made.
    HWND CreateSubWindow(HWND parent);

    BEGIN_MSG_MAP(CHtmlSchool)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnPageElement)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    void OnTimer(int id) override;
    void OnFinalMessage(HWND window) override;

    void OnHtmlCommand(const std::string& id);
    void ShowCourseInfo(int courseId);

    const std::map<int, CourseInfo>& Courses() const { return courses_; }
    const std::map<int, ListRow>& Rows() const { return rows_; }
    int Repetitions() const { return repetitions_; }
    const CourseInfo* CurrentCourse() const { return current_; }
    ActivityTimer* Timer() const { return timer_.get(); }
    HWND Page() const { return pageWindow_ ? pageWindow_->m_hWnd : nullptr; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPageElement(UINT, WPARAM, LPARAM, BOOL&);
    void LoadCourses();
    std::string BuildPage();
    void RefreshProgress();
    void StartClass(int courseId);
    bool Affords(const CourseInfo& course);
    void OnStartReply(int result);
    void OnEndReply(int result);
    void Box(const char* text);
    bool IsOpen() const { return m_hWnd && ::IsWindow(m_hWnd); }

    GameShell& shell_;
    ActivityHost& host_;
    std::map<int, CourseInfo> courses_;
    std::map<int, ListRow> rows_;
    std::pair<int, int> entries_[5] = {};  // course id, classes left
    std::string pageText_;
    int repetitions_ = 0;
    const CourseInfo* current_ = nullptr;
    std::unique_ptr<ActivityTimer> timer_;
};
