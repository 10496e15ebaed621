#pragma once

#include "core/tables/CGenericData.h"

#include <QString>
#include <QStringList>

class CKeywordQuery;
class CSqliteDatabase;
struct CDbField;

// The thin layer between the keyword database and the engine. Every
// operation returns one of these codes and never throws.
namespace KwdbStatus {
enum : int {
    Ok = 0,
    MissingArgument = -1, // no connection or query, or an empty name, path or statement
    InstallerFailed = -2, // the file or the data source could not be made, or a count failed
    AlreadyOpen = -3,
    ConnectFailed = -4,
    StatementFailed = -5,
    NotOpen = -6,
    QueryFailed = -7,
    ColumnNamesFailed = -8,
    ReadFailed = -9,
    NoRow = -10,
    NotConvertible = -11,
};
}

// Creates an empty database file at the path. On failure `message` (when
// given) receives "SQL Error - Unable to create data source.\n" and the reason.
int CreateAccessFile(const QString& path, QString* message = nullptr);

// Data sources are names for database files, kept for the run of the
// program: AddDataSource registers one, OpenDataSource connects through it and
// CloseKeywordDatabase drops it again.
int AddDataSource(const QString& path, const QString& name, const QString& description, bool readOnly,
                  bool exclusive, QString* message = nullptr);
// The attribute text a data source was registered with ("DSN=...;DBQ=...;"),
// empty when there is none of that name (ignoring case).
QString DataSourceAttributes(const QString& name);
bool RemoveDataSource(const QString& name);

// User and password are part of the connect text only; ";" counts as empty.
// `cursorLibrary` has no meaning here and is accepted as it is.
int OpenDataSource(CSqliteDatabase* connection, const QString& name, const QString& user,
                   const QString& password, bool readOnly, bool cursorLibrary);
// The connect text with the password replaced by "<hidden>".
QString HideConnectPassword(const QString& connect);

int ExecuteSql(CSqliteDatabase* connection, const QString& statement);
// The number of columns, or -1, -6, -7, -8. `types` receives the declared types.
int GetTableColumns(const QString& table, QStringList& columns, CSqliteDatabase* connection,
                    QStringList* types = nullptr);
int CountTableRows(CSqliteDatabase* connection, const QString& table, int& count);
// The rows of the table that meet the condition (all rows without one). A
// failing count gives 0, and 0 is replaced by the rows the query holds.
int CountQueryRows(CKeywordQuery* query, const QString& table, const QString& condition);
// The column of the first row whose key column equals the key (the key is a
// parameter, never part of the statement's text). `unicode` is accepted for
// its callers; every text is Unicode here.
int LookupValue(const QString& table, const QString& column, const QString& keyColumn, const QString& key,
                CVariant& out, bool unicode, CSqliteDatabase* connection);
// The same field as the engine hands it over (0, -1, -6, -7, -9 or -10).
int LookupField(const QString& table, const QString& column, const QString& keyColumn, const QString& key,
                CDbField& out, CSqliteDatabase* connection);
int OpenQuery(const QString& statement, CKeywordQuery* query);
int GetFieldAt(int column, int row, CKeywordQuery* query, CVariant& out);
// Integers become type 3 (type 20 beyond 32 bits), reals 5, texts 8, reals
// of date columns 7 when usable (otherwise `out` stays as it was and 0 is
// returned); NULL and binary data give -11.
int FieldToVariant(CVariant& out, const CDbField& field);

