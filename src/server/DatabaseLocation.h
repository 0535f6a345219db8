#pragma once
// Where the service keeps its data, as the operator writes it: a file path (the embedded
// SQLite database) or a PostgreSQL address.
//
//   data/service.db                                   SQLite
//   postgresql://user:secret@db.example:5432/zenri    PostgreSQL (also postgres://)
//   postgresql:///zenri?host=/run/postgresql          a local socket folder
//
// The address has the form libpq documents; its query items are further connection
// parameters (sslmode=require, connect_timeout=5, ...). A libpq connection string
// ("host=db port=5432 dbname=zenri") is turned into such an address by --pg.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace server {

bool IsPostgresLocation(const QString& location);

// The parts of a PostgreSQL address, decoded.
struct PostgresAddress {
    QString host;  // a name, an address, or a socket folder (starts with "/")
    int port = -1;
    QString database;
    QString user;
    QString password;
    std::vector<std::pair<QString, QString>> parameters;  // the rest, in the order given
};

std::optional<PostgresAddress> ParsePostgresLocation(const QString& location, QString* error);

// "host=db port=5432 dbname='my db'" -> "postgresql://?host=db&port=5432&dbname=my%20db".
// Fails on a malformed string (a key without "=", an unclosed quote).
std::optional<QString> PostgresLocationFromConnectionString(const QString& text, QString* error);

// The parameters that QSqlDatabase has no setter for, as one libpq option string with every
// value quoted.
QString ConnectOptions(const PostgresAddress& address);

// The location fit for a log or a message: a password is replaced by "***".
QString Redacted(const QString& location);

}  // namespace server
