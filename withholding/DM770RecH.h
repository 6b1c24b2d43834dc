#pragma once
// TDM770RecH: the data sets of form 770 shared by its forms: the certificates of a declaration year
// (one row per percipient and payment reason), the declaration years, and records A and B side by
// side for the front-page prints.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::withholding {

class TDM770RecH : public QObject {
    Q_OBJECT
public:
    explicit TDM770RecH(TCVOraSession* session, QObject* parent = nullptr);
    ~TDM770RecH() override;

    TCVOraSession* Session() const { return m_session; }

    // The certificates of the list: parameters ESERDICH and the three search texts CFS001, DES002,
    // DES003 (empty for none); with `onePercipient` ESERDICH and ID770RECH instead. The print of the
    // certificates selects with the same text.
    static QString CertificatesSql(bool onePercipient);
    TCVOraQuery* CF770RecH = nullptr;
    TDataSource* DS770RecH = nullptr;
    // The years of CF770RECH and the current year of option ESERCORSO, newest first.
    TCVOraQuery* CFEser = nullptr;
    TDataSource* DSEser = nullptr;
    // Records A and B joined; B's columns of the same names as A's carry "_1".
    TCVOraQuery* CFFront770 = nullptr;
    TDataSource* DSFront770 = nullptr;

private:
    TCVOraSession* m_session;
};

} // namespace corvan::withholding
