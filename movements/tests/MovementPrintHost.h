#pragma once
// The print of the movement shown in a side's management form: `Fixture` is the side's form fixture.
// The program folder is a copy of the templates, so that personal layouts land in the test's folder;
// the preview keeps the printed text. The checks that both sides' prints share are here: what a
// print leaves behind, a failing stored call that prints nothing, and "Modifica Report", which
// makes the personal copy once from the standard layout, never touching the standard file, while
// the print items follow it.

#include "base/MsgDlg.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

namespace corvan::movements::testing {

template <class Fixture>
class MovementPrintHost : public Fixture {
protected:
    using PrintFolder = revenue::testing::PrintFolder;
    using PreviewUser = revenue::testing::PreviewUser;

    void TearDown() override
    {
        this->form.reset();
        prints.tearDown();
        Fixture::TearDown();
    }
    void customPrints() { revenue::testing::GrantCustomPrints(this->body->connection(), this->body->sessionCode()); }
    QString personalPath(const char* file) const { return prints.personalPath(file); }
    static QString read(const QString& path) { return PrintFolder::read(path); }
    static void write(const QString& path, const QString& text) { ASSERT_TRUE(PrintFolder::write(path, text)); }
    QString amountAfter(const QString& caption) const { return PrintFolder::amountAfter(watcher->text, caption); }

    // Nothing of the print stays behind: the wait indication, the print table, the session's `view`.
    void nothingLeftBehind(const char* view)
    {
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
        EXPECT_FALSE(this->data->CFTestata->active());
        EXPECT_FALSE(db::SqlRunner(this->body->connection()).viewExists(QStringLiteral("%1_%2").arg(QLatin1String(view)).arg(this->body->sessionCode())));
    }

    // The movement shown prints; another user annuls it meanwhile (`annul`, an update of its row):
    // "Stampa" shows the call's `diagnostic` and prints nothing.
    void aFailingCallPrintsNothing(const std::function<void()>& shown, const std::function<void()>& annul, const QString& diagnostic)
    {
        shown();
        this->form->btnStampa->click();
        ASSERT_EQ(watcher->shown, 1);
        annul();
        this->boxes.clear();
        this->form->btnStampa->click();
        EXPECT_EQ(watcher->shown, 1) << "nothing printed, not even what the last print read";
        ASSERT_EQ(this->boxes.count(), 1);
        EXPECT_EQ(this->boxes.last().text, diagnostic);
        EXPECT_EQ(this->boxes.last().icon, int(IconError));
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
        EXPECT_FALSE(this->data->CFTestata->active());
        this->boxes.clear(); // the error was expected
    }

    // "Modifica Report" on the page of `file`: `opened` opens the form on it without the
    // personalisation, `shown` shows its movement once the user may personalise.
    void modificaReportCopiesTheLayoutOnce(const char* file, const std::function<void()>& opened, const std::function<void()>& shown)
    {
        auto& form = this->form;
        // without the personalisation the item is hidden and does nothing
        opened();
        EXPECT_FALSE(form->ModificaReport->isVisible());
        form->ModificaReport->trigger();
        EXPECT_FALSE(QFile::exists(personalPath(file)));
        EXPECT_TRUE(prints.opened.isEmpty());

        customPrints();
        form.reset();
        shown();
        EXPECT_TRUE(form->ModificaReport->isVisible());
        EXPECT_FALSE(form->StampaPers->isEnabled());
        EXPECT_TRUE(form->StampaStd->isChecked());
        const QString standard = prints.program.filePath(QStringLiteral("Report/") + QLatin1String(file));
        const QString original = read(standard);

        form->ModificaReport->trigger();
        EXPECT_EQ(read(personalPath(file)), original) << "the personal copy starts as the standard layout";
        EXPECT_EQ(prints.opened, QStringList{personalPath(file)}) << "the standard file is never opened for editing";
        EXPECT_TRUE(form->StampaPers->isEnabled());
        EXPECT_TRUE(form->StampaPers->isChecked());
        EXPECT_FALSE(form->StampaStd->isChecked());

        // the user's changes stay when the layout is opened again; the standard file is untouched
        QString changed = original;
        changed.replace(QStringLiteral("text=\"Settore Ragioneria\""), QStringLiteral("text=\"Settore Tributi\""));
        write(personalPath(file), changed);
        form->ModificaReport->trigger();
        EXPECT_EQ(read(personalPath(file)), changed);
        EXPECT_EQ(read(standard), original);
        EXPECT_EQ(prints.opened.size(), 2);

        // each item checks itself, unchecks the other and prints its layout
        const struct {
            QAction* item;
            const char* sector;
        } items[] = {{form->StampaStd, "Settore Ragioneria"}, {form->StampaPers, "Settore Tributi"}, {form->StampaStd, "Settore Ragioneria"}};
        for (const auto& p : items) {
            SCOPED_TRACE(p.sector);
            const int before = watcher->shown;
            p.item->trigger();
            EXPECT_TRUE(p.item->isChecked());
            EXPECT_NE(form->StampaStd->isChecked(), form->StampaPers->isChecked());
            ASSERT_EQ(watcher->shown, before + 1);
            EXPECT_TRUE(watcher->text.contains(QString::fromUtf8(p.sector))) << watcher->text.toStdString();
        }
    }

    PrintFolder prints;
    std::shared_ptr<PreviewUser> watcher = std::make_shared<PreviewUser>(false, true);
    QTemporaryDir& program = prints.program;
    std::unique_ptr<TCVOraQuery>& options = prints.options;
};

} // namespace corvan::movements::testing
