// The kiosk's screensaver and demographic pages. The screensaver runs for most of an untouched
// kiosk's day, so its per-frame cost is what the device pays continuously: the C++ step alone,
// and the step with the frame drawn (software renderer, 1024 x 768). Showing the ethnic group
// page (twenty options) is a page change, whose budget is one frame at 60 Hz (16 ms).
#include "SurveyViewScene.h"
#include "views/SurveyHome.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

// A kiosk that asks the demographic questions, for a project without questions of its own, so
// Start leads straight to them.
struct KioskScene : SurveyViewScene
{
    KioskScene()
        : SurveyViewScene(ProjectFixture(), [](SetupData &setup) {
              setup.setDeviceType(SurveyHome::kioskDeviceType);
              setup.setSurveyDemographics(QStringLiteral("yes"));
          })
    {
    }
};

KioskScene *scene()
{
    static KioskScene *shared = new KioskScene;
    return shared;
}

void BM_ScreenTextStep(benchmark::State &state)
{
    KioskScene *s = scene();
    s->home->screensaver();
    for (auto _ : state)
        s->home->moveScreenText();
    s->home->stopscreensaver();
}
BENCHMARK(BM_ScreenTextStep)->Unit(benchmark::kNanosecond);

void BM_ScreensaverFrame(benchmark::State &state)
{
    KioskScene *s = scene();
    s->home->screensaver();
    if (s->home->currentState() != SurveyHomeState::screensaver)
        state.SkipWithError("the screensaver is not shown");
    for (auto _ : state) {
        s->home->moveScreenText();
        const QImage frame = s->window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
    s->home->stopscreensaver();
}
BENCHMARK(BM_ScreensaverFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ShowEthnicityPage(benchmark::State &state)
{
    KioskScene *s = scene();
    s->home->beginSurvey();
    if (s->home->currentState() != SurveyHomeState::sexQuestion)
        state.SkipWithError("the demographic pages are not shown");
    for (auto _ : state) {
        s->home->setCurrentState(SurveyHomeState::ageQuestion);
        s->home->gotoEthnicity();
        polishTree(s->view);
        const QImage frame = s->window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ShowEthnicityPage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // No bus here: keeping the screen awake says so once; that is not what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("pollen.net.warning=false"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
