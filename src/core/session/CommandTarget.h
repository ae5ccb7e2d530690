#pragma once

#include "core/session/NavRecordset.h"

#include <QString>

// What a child window offers the dispatcher. DoCommand calls these on gActiveForm by name
// (QMetaObject::invokeMethod, direct connection), so a window declares those its commands can
// reach as public slots with exactly these signatures:
//
//   void AEDproc(const QString &operation);      // "add", "edit", "delete"
//   void CmdSave_Click();
//   void cmdCancel_Click();
//   void cmdsearch_Click();
//   void VPSproc(const QString &operation);      // "preview", "print", "spool"
//   void display_record(std::shared_ptr<NavRecordset> &rs, const QString &word);
//
// display_record gets gNavRs already moved and the navigation word ("first", "previous",
// "next", "last"); whatever recordset it leaves in rs becomes gNavRs. A member a window lacks
// ends in the message "Object doesn't support this property or method" titled "Message".
namespace CommandTarget {

inline constexpr char AEDproc[] = "AEDproc";
inline constexpr char CmdSave_Click[] = "CmdSave_Click";
inline constexpr char cmdCancel_Click[] = "cmdCancel_Click";
inline constexpr char cmdsearch_Click[] = "cmdsearch_Click";
inline constexpr char VPSproc[] = "VPSproc";
inline constexpr char display_record[] = "display_record";

// Dynamic property set to true on a child window (and its frame) while the program itself
// closes it: the command "exit" or the main window closing. A close without it comes from the
// window's close box, which child windows refuse.
inline constexpr char unloadingProperty[] = "unloading";

// Dynamic property holding a window's Tag text (the certificate window reads its mode there).
inline constexpr char tagProperty[] = "Tag";

// Dynamic property of a window with a border of its own (int of Qt::WindowFlags): the work area
// gives its frame these flags, sizes the frame from the window and centres it.
inline constexpr char frameFlagsProperty[] = "frameFlags";

} // namespace CommandTarget
