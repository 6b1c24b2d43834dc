#pragma once
// What tells the five indicator prints apart: their function and view, the list of the second page
// and its rows, the parameters with their columns, and the template.

#include <vector>

namespace corvan::final_accounts {

struct IndicatorParameter {
    const char *desNum, *impNum, *desDen, *impDen, *result;
    const char* caption; // "PARAMETRO DI EFFICACIA"
    const char* name;    // of its panel and edits
};

struct IndicatorPrint {
    const char* objectName;
    const char* title;        // of the first page
    const char* function;     // of PkStampeChiusura
    bool recalculation;       // "Ricalcola importi"
    const char* view;
    const char* table;        // where corrections are written
    const char* listName;
    const char* listColumns;  // the list of the second page
    const char* listOrder;
    const char* listKey;      // what the list moves over
    const char* rowKey;       // the table's key of a row, after ESER
    const char* description;  // of the service or indicator
    const char* printOrder;
    int rowsShown;
    const char* rowQueryNames[2];
    std::vector<IndicatorParameter> parameters;
    const char* templateName;
    bool bilingual;   // in a bilingual installation: the template of both languages
    bool percent;     // the rows carry PERCENTO beside the result
    bool hidesAbsent; // a parameter without a numerator's description is hidden
    const char* picture;
};

} // namespace corvan::final_accounts
