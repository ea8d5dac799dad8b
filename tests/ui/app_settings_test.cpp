// The programs' settings: a plain file (or none) read and written as
// QSettings keeps it; a settings file that is no plain file read as absent,
// never opened, never written or replaced, and named once on standard error;
// a lock file beside it that is no plain file keeps the settings from being
// written rather than waited on.
#include "platform/ui/app_settings.h"
#include "tests/support/odd_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using odd_settings::OddSettings;
using ui::AppSettings;

namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The user's configuration folder moved to a fresh one for a test.
class ConfigFolder {
  public:
    ConfigFolder() : old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    }
    ~ConfigFolder() { qputenv("XDG_CONFIG_HOME", old_); }
    QTemporaryDir dir;

  private:
    QByteArray old_;
};

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(cannot open)");
}

} // namespace

TEST(AppSettings, APlainFileIsReadAndWrittenAsQSettingsKeepsIt) {
    const ConfigFolder folder;
    const QString path = AppSettings::fileName(QStringLiteral("Lintara"));
    EXPECT_EQ(path, folder.dir.path() + QStringLiteral("/Tessmark/Lintara.conf"));
    {
        AppSettings s(QStringLiteral("Lintara"));
        EXPECT_FALSE(s.contains(QStringLiteral("ShowSplash")));
        EXPECT_EQ(s.value(QStringLiteral("UpdateURL"), QStringLiteral("x")).toString(), "x");
        s.setValue(QStringLiteral("ShowSplash"), 0);
        EXPECT_TRUE(s.contains(QStringLiteral("ShowSplash")));
        EXPECT_FALSE(QFileInfo::exists(path)) << "nothing is written before the end";
    }
    {
        AppSettings mrus(QStringLiteral("Lintara"), QStringLiteral("MRUS"));
        mrus.setValue(QStringLiteral("mru1"), QStringLiteral("/a.def"));
        mrus.sync();
        mrus.remove(QStringLiteral("mru1"));
        mrus.setValue(QStringLiteral("numMRUs"), 0);
    }
    const QSettings written(path, QSettings::NativeFormat);
    EXPECT_EQ(written.value(QStringLiteral("ShowSplash")).toInt(), 0);
    EXPECT_FALSE(written.contains(QStringLiteral("MRUS/mru1")));
    EXPECT_EQ(written.value(QStringLiteral("MRUS/numMRUs")).toInt(), 0);
    const AppSettings again(QStringLiteral("Lintara"));
    EXPECT_TRUE(again.contains(QStringLiteral("ShowSplash")));
    EXPECT_EQ(again.value(QStringLiteral("ShowSplash")).toInt(), 0);
    // No lock or temporary file left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"Lintara.conf"});
}

// Another version may have written keys and groups this one never reads, and
// the user may have kept the file to themselves; a second object (the user
// device's recent files beside the main window) may write between the first
// one's read and its write. Each write keeps all of that.
TEST(AppSettings, AWriteKeepsTheOtherKeysGroupsAndTheFileMode) {
    const ConfigFolder folder;
    const QString path = AppSettings::fileName(QStringLiteral("Lintara"));
    QDir().mkpath(QFileInfo(path).path());
    {
        QSettings plain(path, QSettings::NativeFormat);
        plain.setValue(QStringLiteral("ShowSplash"), 1);
        plain.setValue(QStringLiteral("Later"), QStringLiteral("kept"));
        plain.setValue(QStringLiteral("Newer/Key"), 7);
        plain.setValue(QStringLiteral("MRUS/mru1"), QStringLiteral("/a.def"));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    {
        AppSettings main(QStringLiteral("Lintara"));
        AppSettings mrus(QStringLiteral("Lintara"), QStringLiteral("MRUS"));
        main.setValue(QStringLiteral("ShowSplash"), 0);
        mrus.setValue(QStringLiteral("mru2"), QStringLiteral("/b.def"));
        mrus.sync();
        // Read back through an object made after the other one wrote.
        const AppSettings again(QStringLiteral("Lintara"), QStringLiteral("MRUS"));
        EXPECT_EQ(again.value(QStringLiteral("mru2")).toString(), "/b.def");
    }
    const QSettings written(path, QSettings::NativeFormat);
    EXPECT_EQ(written.value(QStringLiteral("ShowSplash")).toInt(), 0);
    EXPECT_EQ(written.value(QStringLiteral("Later")).toString(), "kept");
    EXPECT_EQ(written.value(QStringLiteral("Newer/Key")).toInt(), 7);
    EXPECT_EQ(written.value(QStringLiteral("MRUS/mru1")).toString(), "/a.def");
    EXPECT_EQ(written.value(QStringLiteral("MRUS/mru2")).toString(), "/b.def");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"Lintara.conf"});
}

// A link to no file names the file to create, as for QSettings.
TEST(AppSettings, ALinkToNoFileIsAbsentAndWritesTheFileItNames) {
    const ConfigFolder folder;
    const QString path = AppSettings::fileName(QStringLiteral("Serevo"));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_EQ(::symlink("kept.conf", QFile::encodeName(path).constData()), 0);
    testing::internal::CaptureStderr();
    {
        AppSettings s(QStringLiteral("Serevo"));
        EXPECT_FALSE(s.contains(QStringLiteral("ShowWarning")));
        s.setValue(QStringLiteral("ShowWarning"), false);
    }
    EXPECT_EQ(count(testing::internal::GetCapturedStderr(), "settings"), 0u);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    const QSettings written(QFileInfo(path).path() + QStringLiteral("/kept.conf"),
                            QSettings::NativeFormat);
    EXPECT_FALSE(written.value(QStringLiteral("ShowWarning"), true).toBool());
}

class OddSettingsFile : public testing::TestWithParam<odd_settings::Row> {};

TEST_P(OddSettingsFile, ReadsAsAbsentIsNeverWrittenAndIsNamedOnce) {
    if (const std::string why = odd_paths::cannotMake(GetParam().odd); !why.empty())
        GTEST_SKIP() << why;
    OddSettings odd(QStringLiteral("Lintara"), GetParam());
    // Twice, as the programs open their settings more than once in a run.
    for (int i = 0; i < 2; ++i) {
        AppSettings s(QStringLiteral("Lintara"), i == 0 ? QString() : QStringLiteral("MRUS"));
        EXPECT_FALSE(s.contains(QStringLiteral("ShowSplash")));
        EXPECT_EQ(s.value(QStringLiteral("ShowSplash"), 7).toInt(), 7);
        s.setValue(QStringLiteral("ShowSplash"), 0);
        s.remove(QStringLiteral("mru1"));
        s.sync();
        s.setValue(QStringLiteral("ShowWarning"), 0);
    }
    odd.expectKept();
    odd.expectNamedOnce();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFile, testing::ValuesIn(odd_settings::rows()),
                         [](const auto& info) { return odd_settings::rowName(info); });

// The file was plain when the settings were read and became something else
// before they were written: nothing goes into it, and it stays.
TEST(AppSettings, AFileThatBecameAPipeBeforeTheWriteIsKept) {
    const ConfigFolder folder;
    const QString path = AppSettings::fileName(QStringLiteral("Lintara"));
    QDir().mkpath(QFileInfo(path).path());
    {
        QSettings plain(path, QSettings::NativeFormat);
        plain.setValue(QStringLiteral("ShowSplash"), 0);
    }
    testing::internal::CaptureStderr();
    {
        AppSettings s(QStringLiteral("Lintara"));
        EXPECT_EQ(s.value(QStringLiteral("ShowSplash")).toInt(), 0);
        s.setValue(QStringLiteral("ShowSplash"), 1);
        ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        odd_paths::PipeWatchdog watchdog(path);
        s.sync();
        EXPECT_FALSE(watchdog.stop()) << "the write waited on the pipe";
    }
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(text, "\"" + path.toStdString() + "\" is a named pipe"), 1u) << text;
    EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

// Runs `write` on a thread of its own and waits at most the pipes' bound for
// it: a write held for good fails the test instead of hanging it.
bool finishes(const std::function<void()>& write) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([write, done] {
        write();
        done->set_value();
    }).detach();
    return finished.wait_for(odd_paths::kPipeBound) == std::future_status::ready;
}

// QSettings takes a lock file beside its file while it writes; anything but
// a plain file there would hold the write for good.
TEST(AppSettings, ALockThatIsNoPlainFileKeepsTheSettingsUnwritten) {
    const char* const kinds[] = {"a named pipe", "a folder", "a link"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        const ConfigFolder folder;
        const QString path = AppSettings::fileName(QStringLiteral("Serevo"));
        const QString lock = path + QStringLiteral(".lock");
        QDir().mkpath(QFileInfo(path).path());
        {
            QSettings plain(path, QSettings::NativeFormat);
            plain.setValue(QStringLiteral("ShowSplash"), true);
        }
        const QByteArray before = contents(path);
        const QByteArray name = QFile::encodeName(lock);
        if (std::string_view(kind) == "a named pipe")
            ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
        else if (std::string_view(kind) == "a folder")
            ASSERT_TRUE(QDir().mkpath(lock));
        else
            ASSERT_EQ(::symlink("nowhere", name.constData()), 0);
        // Left behind, with the thread, should the write never end.
        auto* settings = new AppSettings(QStringLiteral("Serevo"));
        EXPECT_TRUE(settings->value(QStringLiteral("ShowSplash")).toBool()) << "read as before";
        settings->setValue(QStringLiteral("ShowSplash"), false);
        testing::internal::CaptureStderr();
        const bool finished = finishes([settings] { settings->sync(); });
        const std::string text = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(finished) << "the write waited on the lock";
        delete settings;
        EXPECT_EQ(contents(path), before);
        EXPECT_EQ(count(text, "Serevo: settings lock file \"" + lock.toStdString() + "\" is " +
                                  kind + ", not a plain file: no settings are saved\n"),
                  1u)
            << text;
    }
}
