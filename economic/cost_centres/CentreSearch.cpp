/*
 * Finds centres by code and name and steps through the matches. Trova fills m_codes from the
 * database and shows the first match; Avanti and Indietro then move m_cursor over that list
 * without another query. Each move goes through step, which asks the `show` callback whether the
 * look-up holds the code. SetTable must have named the register before the first search.
 */
#include "economic/cost_centres/CentreSearch.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "economic/cost_centres/CentreQueries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace corvan::economic {

TCentreSearch::TCentreSearch(QWidget* owner, QHBoxLayout* layout, TCVOraQuery* query, std::function<bool(const QString&)> show)
    : QObject(owner), m_owner(owner), m_query(query), m_show(std::move(show))
{
    const auto edit = [&](const char* name) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(QString::fromLatin1(name));
        layout->addWidget(e);
        // textEdited comes only from the user's typing, not from setText. The arrows go off
        // because the codes found belong to the old text; the next Trova that finds something
        // turns them on again.
        connect(e, &QLineEdit::textEdited, this, [this] {
            BtnPriorFlt->setEnabled(false);
            BtnNextFlt->setEnabled(false);
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { Trova(); });
        return e;
    };
    EdtCodFlt = edit("EdtCodFlt");
    EdtDenomFlt = edit("EdtDenomFlt");
    BtnTrova = new QPushButton(owner);
    BtnTrova->setObjectName(QStringLiteral("BtnTrova"));
    // Keeps the button from taking Enter in a dialog; returnPressed of the edits already starts
    // the search.
    BtnTrova->setAutoDefault(false);
    layout->addWidget(BtnTrova);
    const auto arrow = [&](const char* name, Qt::ArrowType type) {
        auto* b = new QToolButton(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        b->setEnabled(false);
        layout->addWidget(b);
        return b;
    };
    BtnPriorFlt = arrow("BtnPriorFlt", Qt::LeftArrow);
    BtnNextFlt = arrow("BtnNextFlt", Qt::RightArrow);
    connect(BtnTrova, &QPushButton::clicked, this, [this] { Trova(); });
    connect(BtnNextFlt, &QToolButton::clicked, this, [this] { Avanti(); });
    connect(BtnPriorFlt, &QToolButton::clicked, this, [this] { Indietro(); });
    retranslateUi();
}

void TCentreSearch::SetTable(const QString& table, const QString& extraCondition, const QVariantHash& extraValues)
{
    m_table = table;
    m_extra = extraCondition;
    m_extraValues = extraValues;
}

void TCentreSearch::retranslateUi()
{
    EdtCodFlt->setPlaceholderText(tr("Codice"));
    EdtDenomFlt->setPlaceholderText(tr("Denominazione"));
    BtnTrova->setText(tr("Trova"));
    BtnPriorFlt->setToolTip(tr("Occorrenza precedente"));
    BtnNextFlt->setToolTip(tr("Occorrenza successiva"));
}

void TCentreSearch::Trova()
{
    const QString code = EdtCodFlt->text().trimmed(), name = EdtDenomFlt->text().trimmed();
    // With both edits empty the codes of the last search remain. Past this point there is at least
    // one condition, so the WHERE below is never left bare.
    if (code.isEmpty() && name.isEmpty())
        return;
    QStringList conditions;
    QVariantHash values = m_extraValues;
    if (!code.isEmpty()) {
        // Code "12" is bound as "12%" and finds the codes that start with it; name "uff" below is
        // bound as "%uff%".
        conditions << QStringLiteral("UPPER(CODCDC) LIKE UPPER(:CODFLT)");
        values.insert(QStringLiteral("CODFLT"), code + QLatin1Char('%'));
    }
    if (!name.isEmpty()) {
        conditions << QStringLiteral("UPPER(DESCDC) LIKE UPPER(:DENOMFLT)");
        values.insert(QStringLiteral("DENOMFLT"), QLatin1Char('%') + name + QLatin1Char('%'));
    }
    // The brackets keep an OR inside the extra condition from loosening the other conditions.
    if (!m_extra.isEmpty())
        conditions << QStringLiteral("(") + m_extra + QStringLiteral(")");
    // Only this part passes through ZorakSql, so the word SCHEMAZORAK in the extra condition would
    // not be replaced. Without a usable schema the text is empty and no query runs.
    const QString sql = m_table.contains(QStringLiteral("SCHEMAZORAK")) ? ZorakSql(QStringLiteral("SELECT CODCDC FROM ") + m_table)
                                                                          : QStringLiteral("SELECT CODCDC FROM ") + m_table;
    m_codes = sql.isEmpty() ? QStringList()
                            : Column(m_query, sql + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) +
                                                   QStringLiteral(" ORDER BY CODCDC"),
                                     values, tr("Criteri di ricerca"));
    BtnPriorFlt->setEnabled(!m_codes.isEmpty());
    BtnNextFlt->setEnabled(!m_codes.isEmpty());
    if (m_codes.isEmpty()) {
        ShowMsgDlg(tr("Criteri di ricerca"), tr("Nessun dato trovato"), IconInfo, BtnOk);
        return;
    }
    // One before the list, so that step(1) begins at index 0.
    m_cursor = -1;
    step(1);
}

// The cursor moves only when a code is shown. With five codes and the cursor at 1, a look-up that
// lacks index 2 but holds 3 puts it at 3; if it holds none of the rest, the cursor stays at 1.
bool TCentreSearch::step(int direction)
{
    for (int i = m_cursor + direction; i >= 0 && i < m_codes.size(); i += direction)
        if (m_show(m_codes[i])) {
            m_cursor = i;
            return true;
        }
    return false;
}

void TCentreSearch::Avanti()
{
    if (m_codes.isEmpty())
        return;
    if (step(1))
        return;
    // The question also comes when codes remain in the list but the look-up holds none of them.
    if (ShowMsgDlg(tr("Criteri di ricerca"), tr("Raggiunta la fine della lista.Si vuole procedere dall'inizio?"), IconWarning,
                   BtnSi | BtnNo) == ResultYes) {
        m_cursor = -1;
        step(1);
    }
}

void TCentreSearch::Indietro()
{
    if (m_codes.isEmpty())
        return;
    if (step(-1))
        return;
    if (ShowMsgDlg(tr("Criteri di ricerca"), tr("Raggiunto l'inizio della lista.Si vuole procedere dalla fine?"), IconWarning,
                   BtnSi | BtnNo) == ResultYes) {
        // One past the end: with five codes the cursor becomes 5 and step(-1) begins at index 4.
        m_cursor = int(m_codes.size());
        step(-1);
    }
}

} // namespace corvan::economic
