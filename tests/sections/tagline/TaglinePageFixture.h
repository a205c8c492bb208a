#pragma once

#include "MainWindowFixture.h"
#include "TaglineFixture.h"
#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "sections/tagline/TaglinePage.h"

#include <QLabel>
#include <QLineEdit>

namespace pg::test {

// The main window with the Tagline page on it: a person types and clicks on the page.
class TaglinePageFixture : public TaglineFixtureOn<MainWindowFixture>
{
protected:
    void showPage() override { section->showOn(*frm); }
    void openPage() override { frm->OpenSection(3); }
    void closeWindow() override { frm.reset(); }

    tagline::TaglinePage& page() const { return *section->page(); }
    QLineEdit* line(int n) const { return page().TxtLabelName[std::size_t(n)]; }
    controls::ImageButton* button(int n) const { return page().ImagePulsanteName[std::size_t(n)]; }
    bool saveFrameRed() const { return button(0)->frameColor() == QColor(255, 0, 0); }
    bool anyInputMarked() const
    {
        for (int n = 1; n <= 6; ++n) {
            if (core::isMarkedChanged(line(n))) {
                return true;
            }
        }
        return core::isMarkedChanged(page().TxtMinName);
    }
    QStringList inputTexts() const
    {
        QStringList out;
        for (int n = 1; n <= 6; ++n) {
            out.append(line(n)->text());
        }
        return out;
    }

    // Types the six lines and the period into the page, as a person does.
    void type(const QStringList& lines, const QString& period)
    {
        for (int n = 1; n <= 6; ++n) {
            line(n)->setText(n <= lines.size() ? lines.at(n - 1) : QString());
        }
        page().TxtMinName->setText(period);
    }
    void save() { button(0)->click(); }
};

} // namespace pg::test
