#include "testing/ScopedRegistrations.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts from the registrations the process had before it: a test run alone and the same
// test run after others in one process see the same forms.
class KeepRegistrations : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_guard = std::make_unique<corvan::testing::ScopedRegistrations>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_guard.reset(); }

private:
    std::unique_ptr<corvan::testing::ScopedRegistrations> m_guard;
};

} // namespace

int main(int argc, char** argv)
{
    // Widget tests never need a display; test discovery runs without one either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process keeps its settings to itself: one shared settings file made the tests that run
    // side by side wait on its lock, and let one test see what another had stored.
    QTemporaryDir config;
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Corvan");
    QApplication::setApplicationName("corvan-tests");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeepRegistrations);
    return RUN_ALL_TESTS();
}
