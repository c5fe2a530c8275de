#pragma once
// Makes the system refuse new threads on demand, as it does at its thread
// limit or when memory runs out: thread creation in this process fails with
// EAGAIN. Linking this file into a test replaces pthread_create for the
// whole process; every other creation goes through unchanged.

// After the next `skip` creations, the `count` creations after them fail.
void FailThreadStarts(int count, int skip = 0);
// Creations refused so far.
int ThreadStartsRefused();
