// Raw zlib inflate of a ZIP archive's first entry into a file, as directly as the platform
// allows: one read of the local header, 16 KB pieces in and out, one write per piece, the
// entry's time set on the open handle.
#pragma once

// Writes the first entry of `archive` to `output` and checks its CRC; false on any fault.
// `archive` must carry its sizes in the local header (no data descriptor).
bool BareInflate(const char* archive, const char* output);
