/*
 * Takes over the message responder on construction and gives it back in Show or, failing that, in
 * the destructor. In between, answer collects the texts of the current row, and Refuse turns them
 * into one entry of the list that Summary prints.
 */
#include "inventory/assets/BulkRunReport.h"

namespace corvan::inventory {

TBulkRunReport::TBulkRunReport() : m_previous(SetMsgResponder(this)), m_installed(true) { }

TBulkRunReport::~TBulkRunReport()
{
    if (m_installed)
        SetMsgResponder(m_previous);
}

void TBulkRunReport::BeginRow(const QString& name)
{
    m_row = name;
    m_said.clear();
}

void TBulkRunReport::Refuse(const QString& reason)
{
    // An explicit reason replaces the collected messages; with neither, the row's name stands
    // alone.
    const QString why = reason.isEmpty() ? m_said.join(QStringLiteral(" ")) : reason;
    m_refused << (why.isEmpty() ? m_row : m_row + QStringLiteral(": ") + why);
    m_said.clear();
}

int TBulkRunReport::answer(const MsgRequest& request)
{
    // Line breaks become spaces, so each message stays on one line of the summary.
    m_said << request.text.simplified();
    // a question of one row is not asked in a run over many: that row stops
    return (request.buttons & BtnSi) ? ResultNo : ResultOk;
}

QString TBulkRunReport::Summary(const QString& doneText, const QString& refusedText) const
{
    QString text = doneText + QStringLiteral(" ") + QString::number(m_done);
    if (!m_refused.isEmpty())
        text += QStringLiteral("\n") + refusedText + QStringLiteral("\n") + m_refused.join(QStringLiteral("\n"));
    return text;
}

void TBulkRunReport::Show(const QString& caption, const QString& doneText, const QString& refusedText)
{
    // The previous responder must be back first, or this box would land in answer and be collected
    // instead of shown.
    if (m_installed) {
        SetMsgResponder(m_previous);
        m_installed = false;
    }
    ShowMsgDlg(caption, Summary(doneText, refusedText), m_refused.isEmpty() ? IconInfo : IconWarning, BtnOk);
}

} // namespace corvan::inventory
