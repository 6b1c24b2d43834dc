#pragma once
// The test host of a side's management form: the form made as its open procedure makes it, on data
// modules of its own, and shown; the working date of the main window; the chapter chosen in the
// chapter tree and a movement shown from the grid of the form's function. A data set or a figure
// that cannot be read shows its error: none may, unless the test says so. Every dialog of the form
// can go through a hook that keeps the dialogs opened. The side's fixture makes its year: the
// working year's option, its chapter and its movements.

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/main/FrmDMMain.h"
#include "database/economic/EconomicDatabase.h"
#include "movements/tests/MovementHost.h"

#include <QApplication>
#include <QDate>
#include <QTreeWidgetItem>
#include <memory>

namespace corvan::movements::testing {

// `Grid` is the form's grid of its function's movements.
template <class Form, class Data, class Views, controls::TCVwwDBGrid* (Form::*Grid)() const>
class MovementFormHost : public MovementHost {
protected:
    using Dialog = typename Form::Dialog;
    static QString L(const char* s) { return QString::fromUtf8(s); }

    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterEconomicDatabase();
    }
    void TearDown() override
    {
        Form::SetDialogHook({});
        if (!errorsExpected) {
            for (const MsgRequest& b : boxes.boxes())
                EXPECT_NE(b.icon, int(IconError)) << b.text.toStdString();
        }
        form.reset();
        views.reset();
        data.reset();
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    void option(const char* name, const QString& value)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), value});
    }
    QString date(const char* monthDay) const { return QString::number(year) + L("-") + L(monthDay); }
    // The year made the working one, with the side's chapter `id` (of `app`, article 1) on the host's centre.
    void workingYear(qint64 id, const char* app, int cap, const char* ueb, qint64 appropriation, qint64 increases, qint64 decreases)
    {
        chapter = id;
        option("ESERCORSO", QString::number(year));
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, STANZINI, VARAUM, VARDIM, TMSLOCK) "
               "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 'T1')"),
             {chapter, year, L(app), cap, L(ueb), codCdr.toLongLong(), appropriation, increases, decreases});
    }
    // A movement's head of the year on the host's act and centre; `object` unless the values give one.
    void headOf(const char* table, const char* key, qint64 id, QVariantHash values, const char* object)
    {
        if (!values.contains(L("OGGETTO")))
            values.insert(L("OGGETTO"), L(object));
        values.insert(L("IDATTO"), act.toLongLong());
        values.insert(L("CODCDR"), codCdr.toLongLong());
        values.insert(L("NUMCDR"), numCdr.toLongLong());
        values.insert(L("CODRESP"), codResp);
        values.insert(L("ESER"), year);
        values.insert(L(key), id);
        insert(L(table), values);
    }
    // A movement's detail for the host's subject, act and centre.
    void detail(const char* table, QVariantHash values)
    {
        values.insert(L("IDCREDDEB"), subject.toLongLong());
        values.insert(L("OGGETTO"), L("Dettaglio di prova"));
        values.insert(L("IDATTO"), act.toLongLong());
        values.insert(L("NUMCDR"), numCdr.toLongLong());
        insert(L(table), values);
    }
    // Every dialog goes through `hook`; the dialogs opened are kept in order with their arguments.
    void dialogs(std::function<int(Dialog, QStringList&)> hook)
    {
        Form::SetDialogHook([this, hook](Dialog which, QStringList& io) {
            opened << which;
            args << io;
            return hook(which, io);
        });
    }

    // The working date of the main window.
    void workingDate(const QString& shown)
    {
        main = std::make_unique<TDMMain>();
        main->WorkDate = shown;
        DMMain = main.get();
    }

    // The form as its open procedure makes it, shown.
    Form* openForm(const QString& caption, int function, const QString& rights, bool fromOtherForm, const QString& eser, const QString& num)
    {
        dm->RipristinaQuery();
        data = std::make_unique<Data>(&session);
        views = std::make_unique<Views>(&session, data.get());
        form = std::make_unique<Form>();
        form->Setup(data.get(), views.get(), caption, QStringLiteral("ADMIN"), rights, function, fromOtherForm, eser, num);
        form->show();
        QApplication::processEvents();
        return form.get();
    }
    // The chapter chosen in the chapter tree.
    void chooseChapter()
    {
        controls::TCVDBTreeView* tree = form->DBTreePEG;
        for (int i = 0; i < tree->NodeCount(); ++i)
            if (tree->NodeOf(tree->NodeAt(i)).values.value(QStringLiteral("IDCAPITOLO")).toLongLong() == chapter)
                tree->setCurrentItem(tree->NodeAt(i));
    }
    // The chapter chosen, the grid's list moved to the row whose `field` is `value`, then the grid's
    // double click.
    void showMovement(const char* field, qint64 value)
    {
        chooseChapter();
        TDataSet* list = (form.get()->*Grid)()->DataSource()->dataSet();
        ASSERT_TRUE(list->locate(QString::fromUtf8(field), value)) << field << " " << value;
        form->GridDblClick();
    }

    const int year = QDate::currentDate().year();
    qint64 chapter = 0; // the side's chapter of the year
    bool errorsExpected = false;
    QList<Dialog> opened;
    QList<QStringList> args;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<Data> data;
    std::unique_ptr<Views> views;
    std::unique_ptr<Form> form;
};

} // namespace corvan::movements::testing
