// Resource numbers of the bootstrap updater.
#pragma once

#define IDD_QUORLIN_DIALOG 102

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
