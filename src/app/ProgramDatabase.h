#pragma once
// The database the chart parts of the program read: the one installed in the
// chart services (a test's own), else the program's database DuvirOV(); and
// the group-fate look-ups over it that the chart computation and the chart
// page are given.

class GroupFateSource;
class SqlConnection;

namespace ProgramDatabase {

// ChartEngine::services().db when set, else Datenbank::DuvirOV().
SqlConnection& current();

// Group-fate look-ups in current(), resolved at each look-up, so a database
// restored or replaced later is read without installing anything again.
GroupFateSource& groupFate();

// Puts groupFate() into the chart services for the chart computation.
void install();

}
