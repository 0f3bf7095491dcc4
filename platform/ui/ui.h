#pragma once
// The numbered-window layer: windows, controls, lists, menus, shortcuts,
// events, dialogs and pictures on Qt Widgets. Include this one header.
#include "platform/ui/ui_types.h"
#include "platform/ui/ui_windows.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_lists.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_menus.h"
#include "platform/ui/ui_dialogs.h"
#include "platform/ui/ui_pictures.h"
#include "platform/ui/ui_shell.h"
#include "platform/ui/ui_modal.h"
