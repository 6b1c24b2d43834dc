#pragma once
// The look-ups that choose a quota's chapter, commitment and cost centre, shared by the register's
// quota tab and the bulk assignment: the expenditure chapters of a year, the commitments not cancelled
// of a year and before, the cost centres linked to a chapter. Each writes the chosen key into the
// caller's controls (by object name) and returns whether a row was chosen.

#include <QObject>
#include <QString>

class QWidget;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::loans {

class TQuotaPickers : public QObject {
    Q_OBJECT
public:
    TQuotaPickers(TCVOraSession* session, QObject* parent);
    void Open();
    void Close();

    // IDCAPITOLO into `chapterEdit` among the chapters of `year`.
    bool ScegliCapitolo(QWidget* caller, int year, const QString& chapterEdit);
    // IDIMP into `commitmentEdit` and its IDCAPITOLO into `chapterEdit` (when named).
    bool ScegliImpegno(QWidget* caller, int year, const QString& commitmentEdit, const QString& chapterEdit);
    // CODCDC (and DESCDC when `descriptionLabel` is named) among the centres of `chapter`.
    bool ScegliCdc(QWidget* caller, const QString& chapter, const QString& codeControl, const QString& descriptionLabel);

    TCVOraQuery *CfCapitoliPeg = nullptr, *CFImpegni = nullptr, *CFCdc = nullptr;
    TDataSource *DSCapitoliPeg = nullptr, *DSImpegni = nullptr, *DSCdc = nullptr;
};

} // namespace corvan::loans
