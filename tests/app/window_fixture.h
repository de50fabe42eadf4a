#pragma once

// The window on fakes: a temporary home, the dictionary site and the key-less translation
// endpoint on loopback servers, an in-memory credential store and scripted dialogs.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/window/main_window.h"
#include "support/memory_store.h"
#include "scripted_dialogs.h"
#include "site/searcher.h"
#include "support/fake_server.h"
#include "translate/engine_fakes.h"
#include "translate/translator.h"

namespace vokra {

constexpr const char* HOME_PAGE =
    "<html><body><form action=\"/search\" method=\"post\"><input type=\"text\" name=\"q\">"
    "<select name=\"dict\"><option value=\"en-uk\">Англо-український</option>"
    "<option value=\"uk-en\">Українсько-англійський</option></select></form></body></html>";

constexpr const char* PAGE_WITHOUT_LIST =
    "<html><body><form action=\"/search\"><input type=\"text\" name=\"q\"></form></body></html>";

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        serve(HOME_PAGE);
        serve_free_translations();
    }

    void TearDown() override {
        window_.reset();
        // The loader and the search workers end before the fakes do.
        if (searcher_) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return searcher_.use_count() == 1; }, 10000));
        }
        if (translator_) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return translator_.use_count() == 1; }, 10000));
        }
    }

    // The key-less translation endpoint: each line of "q" becomes "訳(line)".
    void serve_free_translations() {
        services_.on(test::FREE_PATH, test::free_service([](const std::string& line) { return "訳(" + line + ")"; }));
    }

    void serve(std::string page) {
        site_.on("/", [page = std::move(page)](const httplib::Request&, httplib::Response& res) {
            res.set_content(page, "text/html; charset=utf-8");
        });
    }

    std::filesystem::path settings_path() const { return home_file(".vokra_ja.json"); }
    void put_settings(const std::string& bytes) const { std::ofstream(settings_path(), std::ios::binary) << bytes; }
    std::string settings_file() const { return file(".vokra_ja.json"); }

    std::filesystem::path home_file(const char* name) const {
        return std::filesystem::path(home_.path().toStdString()) / name;
    }
    std::string file(const char* name) const {
        std::ostringstream out;
        out << std::ifstream(home_file(name), std::ios::binary).rdbuf();
        return out.str();
    }

    // The site is the loopback fake unless another address is given.
    MainWindow& start(const std::string& site_url = {}) {
        searcher_ = std::make_shared<VokraSearcher>(site_url.empty() ? site_.url("/") : site_url);
        const std::string free_root = services_.url("");
        translator_ = std::make_shared<Translator>(
            "", "", "auto",
            TranslatorOptions{home_file(".vokra_ja_cache.json"), EngineRoots{free_root, free_root, free_root, free_root},
                              std::chrono::milliseconds(5000), std::chrono::milliseconds(5000),
                              std::chrono::milliseconds(0)});
        window_ = std::make_unique<MainWindow>(WindowParts{searcher_, store_, AppPaths::in(settings_path().parent_path()),
                                                           translator_, dialogs_, forms_paths_, speech_});
        return *window_;
    }

    MainWindow& start_shown() {
        start().show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    template <typename Control>
    Control* control(const char* name) const {
        auto* found = window_->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLabel* label(const QString& text) const { return with_text<QLabel>(text); }
    QPushButton* button(const QString& text) const { return with_text<QPushButton>(text); }

    template <typename Control>
    Control* with_text(const QString& text) const {
        for (auto* candidate : window_->findChildren<Control*>()) {
            if (candidate->text() == text) return candidate;
        }
        ADD_FAILURE() << "no control with the text " << text.toStdString();
        return nullptr;
    }

    // A result the window already holds (back, forward, a saved correction, ...) reaches the
    // view once its document is built.
    bool wait_for_stored_result() const {
        return QTest::qWaitFor([&] { return !window_->stored_result_pending(); }, 10000);
    }

    // Types at the end of the first line of the result view, as a user in edit mode would.
    void type_at_end_of_first_line(const QString& text) const {
        auto* view = control<QTextEdit>("txt");
        QTextCursor cursor(view->document());
        cursor.movePosition(QTextCursor::EndOfBlock);
        view->setTextCursor(cursor);
        QTest::keyClicks(view, text);
    }

    // The loader has posted its one closure.
    bool wait_for_loader() const {
        return QTest::qWaitFor([&] { return control<QComboBox>("dict_box")->count() > 0 ||
                                            !control<QLabel>("status")->text().isEmpty(); },
                               10000);
    }

    QTemporaryDir home_;
    test::FakeServer site_;
    test::FakeServer services_;
    std::shared_ptr<Translator> translator_;
    std::shared_ptr<test::ScriptedDialogs> dialogs_ = std::make_shared<test::ScriptedDialogs>();
    std::shared_ptr<test::MemoryStore> store_ = std::make_shared<test::MemoryStore>();
    std::shared_ptr<VokraSearcher> searcher_;
    SpeechParts speech_;  // none: a speaker at the first request, and no sound output
    std::unique_ptr<MainWindow> window_;
    // A handful of words, read at once: Debian's dictionary takes seconds of processor time under
    // AddressSanitizer for every window shown. Tests of the word forms take that one
    // (test::uk_paths()).
    FormsDictionaryPaths forms_paths_ = {VOKRA_FIXTURES "/small_dictionary/uk_small.aff",
                                         VOKRA_FIXTURES "/small_dictionary/uk_small.dic"};
};

}  // namespace vokra
