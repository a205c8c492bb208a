#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Engines run without any window: an application object of the core alone, so that a widget made
// by mistake fails the test.
class QtCoreEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "ponteguard-engine-tests";
            static char* argv[] = {name, nullptr};
            m_app = new QCoreApplication(argc, argv);
        }
    }

private:
    QCoreApplication* m_app = nullptr;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtCoreEnvironment);

} // namespace
