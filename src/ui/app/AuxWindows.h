#pragma once

#include "timing/LiveTimeline.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class MyApp;
class QWidget;
class Window1;

// The application's auxiliary windows (preferences, list editors, help, feedback, the on-air view):
// each exists at most once, is made on first showing and deleted when it closes. The on-air view
// follows the rundown on air among the rundown windows.
class AuxWindows : public QObject {
    Q_OBJECT
public:
    enum class Kind { Preferences, Inserts, Writers, QuickHelp, About, Feedback, OnAir };
    using Factory = std::function<QWidget*(MyApp& app)>;

    explicit AuxWindows(MyApp& app);
    ~AuxWindows() override;

    void setFactory(Kind which, Factory factory);
    // Creates the window when it is not open, else brings the open one forward.
    QWidget* show(Kind which);
    QWidget* window(Kind which) const;
    // Closed, not just deleted: the writers editor stores its list when it closes.
    void closeAll();
    // The feedback form's unsent text may go (asked when there is some). False: it stays, in front.
    bool feedbackMayGo();

    // A window whose show goes live takes the on-air view; the frames of others show only while no
    // followed show is live.
    void followLiveFrame(Window1* from, const Live::Frame& frame);
    // With a second screen the view goes there, full screen, as the control room's wall wants it.
    void showOnAirView(Window1* front);

private:
    QWidget* make(Kind which);

    MyApp& m_app;
    QHash<int, QPointer<QWidget>> m_windows;
    QHash<int, Factory> m_factories;
    QPointer<Window1> m_onAirSource; // the window the on-air view follows
    bool m_onAirLive = false;        // and whether its show was live at its last frame
};
