#pragma once
// schema.sql and seed.sql of this folder, compiled in.
namespace maker {
extern const char *const kSchemaSql;
extern const char *const kSeedSql;
} // namespace maker
