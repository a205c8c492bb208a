#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Widgets need an application object; tests run on the offscreen platform.
class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QApplication::instance() == nullptr) {
            // A test may give the offscreen platform a screen of its own size.
            if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            static int argc = 1;
            static char name[] = "ponteguard-tests";
            static char* argv[] = {name, nullptr};
            m_app = new QApplication(argc, argv);
        }
    }

private:
    QApplication* m_app = nullptr;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
