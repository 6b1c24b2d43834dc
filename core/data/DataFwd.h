#pragma once
// Forward declarations of the data sets, sessions and stored calls, for headers that only hold
// pointers to them.

namespace corvan {
class TCVOraDataSet;
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TCVStoredProc;
class TDataSet;
class TDataSource;
class TField;
}
