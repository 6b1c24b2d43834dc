#pragma once
// The look-ups that choose a quota's chapter, commitment and cost centre, shared by the register's
// quota tab and the bulk assignment: the expenditure chapters of a year, the commitments not cancelled
// of a year and before, the cost centres linked to a chapter. Each writes the chosen key into the
// caller's controls (by object name) and returns whether a row was chosen. The destination of use of a
// quota is chosen in the movements' destination dialog over the shared look-ups, which the pickers
// point at their own chapters while they are open and give back as they found them.

#include <QObject>
#include <QString>
#include <vector>

class QWidget;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSet;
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

    // --- destinations of use (expenditure chapters destined by revenue ones)
    // Points the shared destination look-ups at the chapter current here; Close gives them back.
    void OpenDestinations();
    void CloseDestinations();
    // Whether `chapter` is an expenditure chapter with at least one destination (it becomes current).
    bool HasDestinations(const QString& chapter);
    // The destination dialog for `chapter` with the kept `use` and `dest`; on Ok `use` takes the
    // choice and `dest` and `text` what the destinations say of it (all empty when it is not found).
    bool ScegliDestinazione(const QString& chapter, QString& use, QString& dest, QString& text);
    // The text of the destination of use `use` and its destination (empty when unknown).
    QString DestinationText(const QString& use, QString* dest = nullptr);

    TCVOraQuery *CfCapitoliPeg = nullptr, *CFImpegni = nullptr, *CFCdc = nullptr;
    TDataSource *DSCapitoliPeg = nullptr, *DSImpegni = nullptr, *DSCdc = nullptr;

    ~TQuotaPickers() override;

private:
    struct Kept {
        TCVOraQuery* query;
        QString sql, filter, keys;
        TDataSource* master;
        bool active;
    };
    std::vector<Kept> m_kept; // the shared look-ups as they were before OpenDestinations
};

// A destination of use as the quota forms show it: the destination, then the revenue chapter that
// funds it (" Cap : E " chapter/article - unit and description), from a row with DESDEST, CAPE, ARTE,
// UEBE and DESANAGRCAPE; empty when the row names none.
QString DestinationText(TDataSet* row);

} // namespace corvan::loans
