// Showing a question: loadQuestion (dispatch, a fresh widget, its inputs and set-up) plus
// creating and laying out its view inside the survey screen's view, for a six-option single
// choice and for the slowest of the other widgets, a 40-row multiple list with long rows.
// The budget is one frame at 60 Hz (16 ms).
#include "components/controls/ListControl.h"
#include "SurveyViewScene.h"
#include "views/SurveyHome.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PollenPlugin)

namespace {

struct Scene : SurveyViewScene
{
    explicit Scene(const ProjectFixture &project)
        : SurveyViewScene(project, {}, QStringLiteral("state2"))
    {
    }

    void showQuestion()
    {
        home->loadQuestion();
        polishTree(view);
    }
};

ProjectFixture sixOptionQuestion()
{
    ProjectFixture project;
    QList<ProjectFixture::Option> options = ProjectFixture::choices(
        {"Very good", "Good", "Neither good nor poor", "Poor", "Very poor", "Don't know"});
    const QStringList scores = {"100", "75", "50", "25", "0", QString()};
    for (int k = 0; k < options.size(); ++k)
        options[k].score = scores[k];
    project.question("fft", "Overall, how was your experience of our service?", options, true,
                     "rating");
    return project;
}

ProjectFixture fortyRowList()
{
    ProjectFixture project;
    QStringList rows;
    for (int k = 1; k <= 40; ++k)
        rows << (k % 4 == 0 ? QStringLiteral("Reason %1: the signs, the seating and the wait were "
                                             "all explained clearly by the staff on the desk")
                                  .arg(k)
                            : QStringLiteral("Reason %1").arg(k));
    project.question("dropDownListMulti", "What made your visit a good one?",
                     ProjectFixture::choices(rows));
    return project;
}

Scene *scene()
{
    static Scene *shared = new Scene(sixOptionQuestion());
    return shared;
}

Scene *listScene()
{
    static Scene *shared = new Scene(fortyRowList());
    return shared;
}

void BM_LoadAndLayOutSixOptionQuestion(benchmark::State &state)
{
    Scene *s = scene();
    for (auto _ : state) {
        s->showQuestion();
        state.PauseTiming();
        // The previous widget is deleted on the next turn of the event loop.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndLayOutSixOptionQuestion)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_LoadLayOutAndDrawSixOptionQuestion(benchmark::State &state)
{
    Scene *s = scene();
    for (auto _ : state) {
        s->showQuestion();
        const QImage frame = s->window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLayOutAndDrawSixOptionQuestion)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Guards against timing the unsupported-question notice instead of the list.
bool showsFortyRows(Scene *s)
{
    s->showQuestion();
    auto *list =
        s->home->currentWidget() ? s->home->currentWidget()->findChild<ListControl *>() : nullptr;
    return list && list->count() == 40;
}

void BM_LoadAndLayOutFortyRowList(benchmark::State &state)
{
    Scene *s = listScene();
    if (!showsFortyRows(s))
        state.SkipWithError("the list question is not shown");
    for (auto _ : state) {
        s->showQuestion();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndLayOutFortyRowList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_LoadLayOutAndDrawFortyRowList(benchmark::State &state)
{
    Scene *s = listScene();
    if (!showsFortyRows(s))
        state.SkipWithError("the list question is not shown");
    for (auto _ : state) {
        s->showQuestion();
        const QImage frame = s->window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLayOutAndDrawFortyRowList)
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
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
