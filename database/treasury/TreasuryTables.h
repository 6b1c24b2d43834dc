#pragma once
// The treasury's tables of codes: the payment types the treasurer knows (CTMODPAG) and those of the
// electronic order flow (CTTIPIPAGINF), each with the body's payment types coded onto it (CTCODTIPIPAG,
// CTCODIFICAPAGINF), kept through PkGestServTes; and the table that translates the body's codes into
// those of other applications (CFTRASCDATI), filled and kept through pkWorkFlow. The treasury accounts
// are the treasury's codes that every order carries (database/expenditure/codes).

#include <QString>

namespace corvan::db {

class Module;

// The types of information of the transcoding table: the code TIPOINF, and the table, key column and
// multi-language description column of the body's codes it lists.
struct TranscodingType {
    const char* tipoInf;
    const char* table;
    const char* code;
    const char* description;
};
const TranscodingType* TranscodingTypes(int* count);

// Declares the tables, views and functions above in the treasury's module; the creditors', revenue's
// and movements' modules must be declared before it.
void DeclareTreasuryTables(Module& m);

namespace treasury {
void DeclarePaymentCodings(Module& m);
void DeclareTranscoding(Module& m);
} // namespace treasury

} // namespace corvan::db
