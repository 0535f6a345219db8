// How the operator names the database: a file, a PostgreSQL address, a libpq connection string.

#include "server/DatabaseLocation.h"
#include "server/ServiceOptions.h"

#include <gtest/gtest.h>

using server::ParsePostgresLocation;
using server::PostgresLocationFromConnectionString;

namespace {

TEST(DatabaseLocation, AddressesAreReadWithEveryPart) {
    EXPECT_FALSE(server::IsPostgresLocation("data/service.db"));
    EXPECT_FALSE(server::IsPostgresLocation("postgresql.db"));
    EXPECT_TRUE(server::IsPostgresLocation("postgres://h/db"));

    QString error;
    auto a = ParsePostgresLocation(
        "postgresql://zenri:p%40ss@db.example:6543/love?sslmode=require"
        "&connect_timeout=5",
        &error);
    ASSERT_TRUE(a) << error.toStdString();
    EXPECT_EQ(a->host, "db.example");
    EXPECT_EQ(a->port, 6543);
    EXPECT_EQ(a->user, "zenri");
    EXPECT_EQ(a->password, "p@ss");
    EXPECT_EQ(a->database, "love");
    EXPECT_EQ(server::ConnectOptions(*a), "sslmode='require' connect_timeout='5'");

    // A socket folder cannot stand in the host part; it comes as a parameter.
    a = ParsePostgresLocation("postgresql:///love?host=%2Frun%2Fpostgresql&user=svc", &error);
    ASSERT_TRUE(a) << error.toStdString();
    EXPECT_EQ(a->host, "/run/postgresql");
    EXPECT_EQ(a->user, "svc");
    EXPECT_EQ(a->port, -1);
    EXPECT_TRUE(a->parameters.empty());

    a = ParsePostgresLocation("postgresql://[::1]:5432/love", &error);
    ASSERT_TRUE(a) << error.toStdString();
    EXPECT_EQ(a->host, "::1");
}

TEST(DatabaseLocation, UnusableAddressesAreRefusedWithAReason) {
    QString error;
    EXPECT_FALSE(ParsePostgresLocation("postgresql://host", &error));
    EXPECT_TRUE(error.contains("database name")) << error.toStdString();
    EXPECT_FALSE(ParsePostgresLocation("postgresql://host/db?port=http", &error));
    // The driver would split the value at the ";": refused rather than misread.
    EXPECT_FALSE(ParsePostgresLocation("postgresql://host/db?options=a%3Bb", &error));
    EXPECT_FALSE(ParsePostgresLocation("data/service.db", &error));
}

TEST(DatabaseLocation, ConnectionStringsBecomeAddresses) {
    QString error;
    const auto location = PostgresLocationFromConnectionString(
        "host=/run/postgresql  port = 5433 dbname='love pages' user=svc password='it\\'s'", &error);
    ASSERT_TRUE(location) << error.toStdString();
    const auto a = ParsePostgresLocation(*location, &error);
    ASSERT_TRUE(a) << error.toStdString();
    EXPECT_EQ(a->host, "/run/postgresql");
    EXPECT_EQ(a->port, 5433);
    EXPECT_EQ(a->database, "love pages");
    EXPECT_EQ(a->user, "svc");
    EXPECT_EQ(a->password, "it's");

    EXPECT_FALSE(PostgresLocationFromConnectionString("host", &error));
    EXPECT_FALSE(PostgresLocationFromConnectionString("dbname='open", &error));
    EXPECT_FALSE(PostgresLocationFromConnectionString("   ", &error));
}

// A password never reaches a message or the log.
TEST(DatabaseLocation, PasswordsAreRedacted) {
    EXPECT_EQ(server::Redacted("postgresql://svc:secret@h/db"), "postgresql://svc:***@h/db");
    EXPECT_FALSE(server::Redacted("postgresql://h/db?password=secret").contains("secret"));
    EXPECT_EQ(server::Redacted("data/service.db"), "data/service.db");
}

TEST(DatabaseLocation, ServeTakesEitherOptionButNotBoth) {
    QString error;
    auto options = server::ResolveServeOptions(
        {{"pg", "host=127.0.0.1 dbname=love"}, {"listen", "127.0.0.1:0"}}, true, &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_TRUE(server::IsPostgresLocation(options->database));
    EXPECT_EQ(ParsePostgresLocation(options->database, &error)->database, "love");

    EXPECT_FALSE(server::ResolveServeOptions(
        {{"pg", "dbname=love"}, {"db", "x.db"}, {"listen", "127.0.0.1:0"}}, true, &error));
    EXPECT_FALSE(server::ResolveServeOptions({{"db", "postgresql://h"}, {"listen", "127.0.0.1:0"}},
                                             true, &error));
    EXPECT_TRUE(error.contains("--db")) << error.toStdString();
}

}  // namespace
