/*
 * Offers a two-level tree, objectives above and their actions below, and hands back the action
 * picked. FormShow has to run before the dialog does: it reads the objectives and, for each row,
 * queries its actions. Each action node carries its id and title as item data, which
 * BtnConfermaClick copies to the result fields and ShowForm passes to the caller when the result
 * is 1.
 */
#include "economic/cost_centres/FrmLkAzioni.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "economic/cost_centres/CentreQueries.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::economic {

TFormLKAzioni::TFormLKAzioni(const QString& centre, const QString& year, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormLKAzioni"), parent), m_centre(centre.trimmed()), m_year(year.trimmed())
{
    // Two queries are needed because TmpQuery stays open on its objective while TmpQueryDett is
    // opened and closed for that objective's actions.
    TmpQuery = new TCVOraQuery(CdcSession(), QString(), this);
    TmpQueryDett = new TCVOraQuery(CdcSession(), QString(), this);
    auto* v = new QVBoxLayout(this);
    DBTreeView = new QTreeWidget(this);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setHeaderHidden(true);
    v->addWidget(DBTreeView, 1);
    addButtons(v);
    // Whatever addButtons connected from this button to the dialog is dropped, so that
    // BtnConfermaClick alone decides whether a press may close it.
    disconnect(BtnConferma, &QPushButton::clicked, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { BtnConfermaClick(); });
    resize(520, 440);
    retranslateUi();
}

void TFormLKAzioni::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Obiettivi e azioni"));
}

void TFormLKAzioni::FormShow()
{
    ResultId.clear();
    ResultTitle.clear();
    DBTreeView->clear();
    QVariantHash values{{QStringLiteral("ANNO"), m_year.toLongLong()}};
    QString sql = QStringLiteral("SELECT CGOBIETTIVO.IDOBIETTIVO, CGOBIETTIVO.CODCDC, CGOBIETTIVO.PROGOBIETTIVO, CGOBIETTIVO.TITOLOOBIETTIVO "
                                 "FROM SCHEMAZORAK.CGCENTRODICOSTO, SCHEMAZORAK.CGOBIETTIVO WHERE CGCENTRODICOSTO.CODCDC = CGOBIETTIVO.CODCDC "
                                 "AND CODTIPOOB = 'OG' AND ANNOOBIETTIVO = :ANNO");
    // The condition and its value are added together, so :CODCDC is bound exactly when the text
    // contains it. The ORDER BY is appended afterwards because it must follow this optional
    // condition.
    if (!m_centre.isEmpty()) {
        sql += QStringLiteral(" AND CGCENTRODICOSTO.CODCDC = :CODCDC");
        values.insert(QStringLiteral("CODCDC"), m_centre);
    }
    if (!OpenWith(TmpQuery, ZorakSql(sql + QStringLiteral(" ORDER BY CGOBIETTIVO.CODCDC, PROGOBIETTIVO")), values, windowTitle()))
        return;
    for (TmpQuery->first(); !TmpQuery->eof(); TmpQuery->next()) {
        const auto f = [this](const char* name) { return TmpQuery->fieldByName(QString::fromLatin1(name))->asString().trimmed(); };
        auto* goal = new QTreeWidgetItem(DBTreeView, {f("CODCDC") + QLatin1Char(' ') + f("PROGOBIETTIVO") + QLatin1Char(' ') + f("TITOLOOBIETTIVO")});
        // If the actions cannot be read, the objective stays in the tree without children and the
        // loop goes on with the next one.
        if (!OpenWith(TmpQueryDett,
                      ZorakSql(QStringLiteral("SELECT IDAZIONE, CODPROGRESSIVOAZIONE, TITOLOAZIONE FROM SCHEMAZORAK.CGAZIONE "
                                              "WHERE IDOBIETTIVO = :IDOBIETTIVO ORDER BY CODPROGRESSIVOAZIONE, TITOLOAZIONE")),
                      {{QStringLiteral("IDOBIETTIVO"), f("IDOBIETTIVO").toLongLong()}}, windowTitle()))
            continue;
        for (TmpQueryDett->first(); !TmpQueryDett->eof(); TmpQueryDett->next()) {
            const auto a = [this](const char* name) { return TmpQueryDett->fieldByName(QString::fromLatin1(name))->asString().trimmed(); };
            auto* action = new QTreeWidgetItem(goal, {(a("CODPROGRESSIVOAZIONE") + QLatin1Char(' ') + a("TITOLOAZIONE")).trimmed()});
            // The title is kept apart from the label, which may start with the progressive code;
            // the caller gets the title alone.
            action->setData(0, Qt::UserRole, a("IDAZIONE"));
            action->setData(0, Qt::UserRole + 1, a("TITOLOAZIONE"));
        }
        TmpQueryDett->close();
    }
    TmpQuery->close();
    DBTreeView->expandAll();
}

void TFormLKAzioni::BtnConfermaClick()
{
    QTreeWidgetItem* item = DBTreeView->currentItem();
    // An objective has no parent node and carries no id, so confirming or double clicking it
    // leaves the dialog open.
    if (!item || !item->parent())
        return;
    ResultId = item->data(0, Qt::UserRole).toString();
    ResultTitle = item->data(0, Qt::UserRole + 1).toString();
    done(1);
}

void TFormLKAzioni::done(int result)
{
    TmpQuery->close();
    TmpQueryDett->close();
    TAttributeDialog::done(result);
}

// The caller's strings are written only on 1; after a cancel they keep what they held.
int TFormLKAzioni::ShowForm(const QString& centre, const QString& year, QString& actionId, QString& actionTitle)
{
    TFormLKAzioni form(centre, year);
    form.FormShow();
    const int result = form.run();
    if (result == 1) {
        actionId = form.ResultId;
        actionTitle = form.ResultTitle;
    }
    return result;
}

} // namespace corvan::economic
