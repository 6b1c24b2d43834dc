#pragma once
// TDMServizi: the register's data module. One instance at a time, shared by every form that needs the
// subjects and the places; a form that finds none creates it and holds a reference, and the module is
// freed when the last holder lets it go (so a caller that used it before the register opened keeps it).

#include <QObject>
#include <QPointer>
#include <QString>

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
}

namespace corvan::creditors {

class TDMServizi : public QObject {
    Q_OBJECT
public:
    // The body's session and the stored-call object that every instance works on (set after log-in).
    static void SetConnection(TCVOraSession* session, TCVStoredProc* proc);
    static TCVOraSession* Session();
    static TCVStoredProc* Proc();
    // A language value read outside a data set as the screens show it: one version, in the session's
    // language (the first one without a session).
    static QString LanguageText(const QString& value);

    // The current instance (nullptr when none).
    static TDMServizi* Instance();
    // Takes a reference, creating the instance when none exists.
    static TDMServizi* Acquire();
    // Drops a reference; the last one frees the instance.
    static void Release();
    static int References();

    // The conditions a form finds on the subjects when it opens them without touching the filter:
    // enabled subjects only, and in the list only those not replaced by another.
    static const QString DefaultAnagrFilter;
    static const QString DefaultDesAnFilter;
    // Puts the two conditions back (for the forms that cleared them while they were open).
    void RestoreDefaultFilters();

    TCVOraQuery* CFAnagrCredDeb = nullptr;  // the subjects, full record
    TCVOraQuery* CFDesAnCredDeb = nullptr;  // the subjects' list (code, name, codes, flags)
    TCVOraQuery* CFComuni = nullptr;        // municipalities with province and nation
    TCVOraQuery* CPNazioni = nullptr;       // nations
    TCVOraQuery* CPRegioni = nullptr;       // regions of Italy
    TCVOraQuery* CPProvince = nullptr;      // provinces with their region
    TCVOraQuery* CIUfficiIPA = nullptr;     // public-administration offices of the current subject
    TDataSource* DSAnagrCredDeb = nullptr;
    TDataSource* DSDesAnCredDeb = nullptr;
    TDataSource* DSComuni = nullptr;
    TDataSource* DSNazioni = nullptr;
    TDataSource* DSRegioni = nullptr;
    TDataSource* DSProvince = nullptr;
    TDataSource* DSUfficiIPA = nullptr;
    // the payment tables: payment codes, CUP and CIG codes
    TCVOraQuery* CFVersamenti = nullptr;
    TCVOraQuery* CfCup = nullptr;
    TCVOraQuery* CfCig = nullptr;
    TDataSource* DSVersamenti = nullptr;
    TDataSource* DsCup = nullptr;
    TDataSource* DsCig = nullptr;

private:
    explicit TDMServizi(QObject* parent = nullptr);
    ~TDMServizi() override;
};

} // namespace corvan::creditors
