#pragma once
// What a bulk run over ticked rows tells the user: the rows done and, for each refused one, its
// name and the reason the server gave, in one box at the end. While a row is worked on, the boxes
// its stored calls would show are kept as its reason instead (a question is answered no).

#include "base/MsgDlg.h"

#include <QString>
#include <QStringList>

namespace corvan::inventory {

class TBulkRunReport : public IMsgResponder {
public:
    TBulkRunReport();
    ~TBulkRunReport() override;
    TBulkRunReport(const TBulkRunReport&) = delete;
    TBulkRunReport& operator=(const TBulkRunReport&) = delete;

    // The row `name` begins: what its calls say from now on is its own.
    void BeginRow(const QString& name);
    // The row failed: with `reason`, or with what its calls said.
    void Refuse(const QString& reason = QString());
    void Done() { ++m_done; }

    int DoneCount() const { return m_done; }
    const QStringList& Refused() const { return m_refused; }
    // "<done text> N" and, when some were refused, their list.
    QString Summary(const QString& doneText, const QString& refusedText) const;
    // Shows the summary (information, or a warning when some were refused); the responder of
    // before answers it.
    void Show(const QString& caption, const QString& doneText, const QString& refusedText);

    int answer(const MsgRequest& request) override;

private:
    IMsgResponder* m_previous = nullptr;
    bool m_installed = false;
    QString m_row;
    QStringList m_said;
    QStringList m_refused;
    int m_done = 0;
};

} // namespace corvan::inventory
