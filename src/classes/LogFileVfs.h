#pragma once

// The name of a file system layer over SQLite's default one that changes one thing: reopening a
// write-ahead log that already exists does not sync its folder again.
//
// SQLite opens the log with "create" on every connection, and a log opened that way syncs its
// folder at its first commit, so each connection's first commit costs two disk flushes instead
// of one. Only a new log's folder entry needs the sync: a log is made by a connection through
// this layer, which syncs the folder at once (or by plain SQLite, which syncs it before its first
// commit returns), so an existing log's entry is already on disk. Null when the layer could not
// be registered (the default is used then, as safe as before).
const char *logFileVfsName();
