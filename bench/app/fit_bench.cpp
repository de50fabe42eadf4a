// The GUI thread's time for one step of the text size, from the key to the window fitted to its
// screen and painted: the rows fold into more lines or fewer, and on a short screen the options
// rows fold away or come back. SIZE is the size stepped from (one up and back, per iteration).
// Run with QT_QPA_PLATFORM=offscreen, whose one screen (800×800) is short for large text.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/window/main_window.h"
#include "site/searcher.h"
#include "support/fake_server.h"
#include "support/memory_store.h"
#include "translate/translator.h"

namespace vokra {
namespace {

// The window on a loopback site that serves nothing; no step translates or searches.
struct Window {
    Window() {
        const std::filesystem::path root(home.path().toStdString());
        const std::string unused = site.url("");
        window = std::make_unique<MainWindow>(WindowParts{
            std::make_shared<VokraSearcher>(site.url("/")), std::make_shared<test::MemoryStore>(), AppPaths::in(root),
            std::make_shared<Translator>("", "", "auto",
                                         TranslatorOptions{root / "cache.json", EngineRoots{unused, unused, unused, unused}}),
            nullptr, {}, {}});
        window->show();
        QApplication::processEvents();
    }

    QTemporaryDir home;
    test::FakeServer site;
    std::unique_ptr<MainWindow> window;
};

// Until the layout requests that a step posts have been handled and the window repainted.
void step(MainWindow& window, int d) {
    window.bump(d);
    QApplication::processEvents();
    window.repaint();
}

void BM_TextSizeStep(benchmark::State& state) {
    Window fixture;
    MainWindow& window = *fixture.window;
    window.bump(static_cast<int>(state.range(0)) - window.text_size());
    QApplication::processEvents();
    for (auto _ : state) {
        step(window, 1);
        step(window, -1);
    }
}
BENCHMARK(BM_TextSizeStep)->ArgName("SIZE")->Arg(18)->Arg(32)->Arg(39)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra
