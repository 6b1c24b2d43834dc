#pragma once
// TDMMutui: the queries every loan form reads, on the body's session; no logic. The open procedure of
// each loan command makes it before its form and frees it after; the dialogs opened from a form read
// the same one (instance()).

#include <QObject>
#include <QString>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::loans {

// A multi-language column of `alias` with its versions joined, under its own name, for a query's text.
QString Ml(const char* column, const char* alias);

class TDMMutui : public QObject {
    Q_OBJECT
public:
    explicit TDMMutui(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMMutui() override;
    static TDMMutui* instance();

    TCVOraQuery* MUENTIMUTUANTI = nullptr;
    TDataSource* DSMUENTIMUTUANTI = nullptr;
    TCVOraQuery* CFCredDeb = nullptr;
    TDataSource* DSCredDeb = nullptr;
    TCVOraQuery* MUANAGRMUTUI = nullptr;
    TDataSource* DSMUANAGRMUTUI = nullptr;
    TCVOraQuery* MUAnagrMutuiAll = nullptr;
    TDataSource* DSAnagrMutuiAll = nullptr;
    TCVOraQuery* MUPIANIAMMORT = nullptr;
    TDataSource* DSMUPIANIAMMORT = nullptr;
    TCVOraQuery* MUMANDMUTUI = nullptr;
    TDataSource* DSMUMANDMUTUI = nullptr;
};

} // namespace corvan::loans
