// The Windows message, notification, style and result codes the library's
// dialogs speak, with their Windows values, so dialog code reads as it would
// against the real window system.
#pragma once

#include <cstdint>

// --- Window messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uintptr_t SIZE_RESTORED = 0;  // WM_SIZE: an ordinary resize
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_SETTEXT = 0x000C;
constexpr uint32_t WM_GETTEXT = 0x000D;
constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_DRAWITEM = 0x002B;
constexpr uint32_t WM_MEASUREITEM = 0x002C;
constexpr uint32_t WM_NOTIFY = 0x004E;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
constexpr uint32_t WM_MOUSEFIRST = 0x0200;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;  // wParam's high word: the turn, 120 a notch (signed)
constexpr uint32_t WM_MOUSELAST = 0x020E;
constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_APP = 0x8000;

// --- PeekMessage.
constexpr unsigned PM_NOREMOVE = 0x0000;
constexpr unsigned PM_REMOVE = 0x0001;

// --- Dialog box command ids (also message box results).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Packed into the low word of a wParam this id is cut to 16 bits, so LOWORD gives 65535 rather
// than -1.
constexpr int IDC_STATIC = -1;  // id of controls nobody addresses

// --- Message boxes: button sets, icons, default button, modality.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
constexpr unsigned MB_YESNOCANCEL = 0x0003;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_RETRYCANCEL = 0x0005;
// The button set is a number in the low four bits, not a group of flags: MB_YESNOCANCEL (3) has
// the bits of both 1 and 2. Mask first, then compare. Flags of 0x0124 split into 0x0004 (Yes/No),
// 0x0020 (question icon) and 0x0100 (second button is the default).
constexpr unsigned MB_TYPEMASK = 0x000F;
constexpr unsigned MB_ICONSTOP = 0x0010;
constexpr unsigned MB_ICONERROR = 0x0010;
constexpr unsigned MB_ICONHAND = 0x0010;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_ICONWARNING = 0x0030;
constexpr unsigned MB_ICONINFORMATION = 0x0040;
constexpr unsigned MB_ICONASTERISK = 0x0040;
// Icons too are compared whole after masking: MB_ICONWARNING (0x30) contains the bit of
// MB_ICONERROR (0x10), so testing that bit alone would take a warning for an error.
constexpr unsigned MB_ICONMASK = 0x00F0;
constexpr unsigned MB_DEFBUTTON1 = 0x0000;
constexpr unsigned MB_DEFBUTTON2 = 0x0100;
constexpr unsigned MB_DEFBUTTON3 = 0x0200;
constexpr unsigned MB_DEFMASK = 0x0F00;
// Zero, as are MB_OK and MB_DEFBUTTON1: these are what applies when nothing else is given, and an
// AND with them can never detect them.
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;

// --- ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// --- Scroll bars: which bar, and the request codes of WM_HSCROLL/WM_VSCROLL.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
// The three bar numbers run from 0 to 2 in the order of the bars array in a window's record, so
// renumbering them would break that correspondence.
constexpr int SB_CTL = 2;
constexpr int SB_LINEUP = 0;
// Horizontal and vertical requests share their values pairwise (left with up, right with down).
// The message, WM_HSCROLL or WM_VSCROLL, tells the direction, and a switch on the code can name
// just one of each pair.
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
// The position travels in the high word of wParam, so it has 16 bits: 300 arrives as 300, but
// 70000 arrives as 4464 (70000 - 65536).
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr uint32_t SBM_SETPOS = 0x00E0;
constexpr uint32_t SBM_GETPOS = 0x00E1;
constexpr uint32_t SBM_SETRANGE = 0x00E2;
constexpr uint32_t SBM_SETRANGEREDRAW = 0x00E6;
constexpr uint32_t SBM_GETRANGE = 0x00E3;

// --- Buttons.
constexpr uint32_t BM_GETCHECK = 0x00F0;
constexpr uint32_t BM_SETCHECK = 0x00F1;
constexpr uint32_t BM_GETSTATE = 0x00F2;
constexpr uint32_t BM_SETSTATE = 0x00F3;
constexpr uint32_t BM_SETSTYLE = 0x00F4;
constexpr uint32_t BM_CLICK = 0x00F5;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
// The three check states above are numbers in the low two bits, while this and BST_FOCUS are
// separate bits added to them: 5 is checked and pushed. Mask with 3 before comparing a combined
// state with a check value.
constexpr int BST_PUSHED = 4;
constexpr int BST_FOCUS = 8;
// Being 0, it leaves the high word of WM_COMMAND's wParam empty, so a click on the button with id
// IDOK gives a wParam of just 1.
constexpr int BN_CLICKED = 0;
constexpr int BN_DOUBLECLICKED = 5;
constexpr int BN_SETFOCUS = 6;
constexpr int BN_KILLFOCUS = 7;

// --- Edit controls.
constexpr uint32_t EM_GETSEL = 0x00B0;
constexpr uint32_t EM_SETSEL = 0x00B1;
constexpr uint32_t EM_GETMODIFY = 0x00B8;
constexpr uint32_t EM_SETMODIFY = 0x00B9;
constexpr uint32_t EM_LIMITTEXT = 0x00C5;
// The same message as EM_LIMITTEXT under a second name, so one handler answers both.
constexpr uint32_t EM_SETLIMITTEXT = 0x00C5;
constexpr uint32_t EM_SETREADONLY = 0x00CF;
constexpr uint32_t EM_GETLIMITTEXT = 0x00D5;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int EN_UPDATE = 0x0400;
constexpr int EN_MAXTEXT = 0x0501;

// --- List boxes.
constexpr uint32_t LB_ADDSTRING = 0x0180;
constexpr uint32_t LB_INSERTSTRING = 0x0181;
constexpr uint32_t LB_DELETESTRING = 0x0182;
constexpr uint32_t LB_RESETCONTENT = 0x0184;
constexpr uint32_t LB_SETSEL = 0x0185;
constexpr uint32_t LB_SETCURSEL = 0x0186;
constexpr uint32_t LB_GETSEL = 0x0187;
constexpr uint32_t LB_GETCURSEL = 0x0188;
constexpr uint32_t LB_GETTEXT = 0x0189;
constexpr uint32_t LB_GETTEXTLEN = 0x018A;
constexpr uint32_t LB_GETCOUNT = 0x018B;
constexpr uint32_t LB_SELECTSTRING = 0x018C;
constexpr uint32_t LB_GETTOPINDEX = 0x018E;
constexpr uint32_t LB_FINDSTRING = 0x018F;
constexpr uint32_t LB_SETTABSTOPS = 0x0192;
constexpr uint32_t LB_SETHORIZONTALEXTENT = 0x0194;
constexpr uint32_t LB_SETTOPINDEX = 0x0197;
constexpr uint32_t LB_GETITEMDATA = 0x0199;
constexpr uint32_t LB_SETITEMDATA = 0x019A;
constexpr uint32_t LB_SETITEMHEIGHT = 0x01A0;
constexpr uint32_t LB_GETITEMHEIGHT = 0x01A1;
constexpr uint32_t LB_FINDSTRINGEXACT = 0x01A2;
constexpr uint32_t LB_SETCOUNT = 0x01A7;  // rows the owner supplies (NMLBDISPINFOA); see ui_types.h
constexpr uint32_t LB_INITSTORAGE = 0x01A8;
constexpr int LB_OKAY = 0;
constexpr int LB_ERR = -1;
constexpr int LB_ERRSPACE = -2;
constexpr int LBN_ERRSPACE = -2;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int LBN_SELCANCEL = 3;
constexpr int LBN_SETFOCUS = 4;
constexpr int LBN_KILLFOCUS = 5;

// --- Combo boxes.
constexpr uint32_t CB_GETEDITSEL = 0x0140;
constexpr uint32_t CB_LIMITTEXT = 0x0141;
constexpr uint32_t CB_SETEDITSEL = 0x0142;
constexpr uint32_t CB_ADDSTRING = 0x0143;
constexpr uint32_t CB_DELETESTRING = 0x0144;
constexpr uint32_t CB_GETCOUNT = 0x0146;
constexpr uint32_t CB_GETCURSEL = 0x0147;
constexpr uint32_t CB_GETLBTEXT = 0x0148;
constexpr uint32_t CB_GETLBTEXTLEN = 0x0149;
constexpr uint32_t CB_INSERTSTRING = 0x014A;
constexpr uint32_t CB_RESETCONTENT = 0x014B;
constexpr uint32_t CB_FINDSTRING = 0x014C;
constexpr uint32_t CB_SELECTSTRING = 0x014D;
constexpr uint32_t CB_SETCURSEL = 0x014E;
constexpr uint32_t CB_SHOWDROPDOWN = 0x014F;
constexpr uint32_t CB_GETITEMDATA = 0x0150;
constexpr uint32_t CB_SETITEMDATA = 0x0151;
constexpr uint32_t CB_SETITEMHEIGHT = 0x0153;
constexpr uint32_t CB_GETITEMHEIGHT = 0x0154;
constexpr uint32_t CB_FINDSTRINGEXACT = 0x0158;
constexpr uint32_t CB_GETDROPPEDSTATE = 0x0157;
constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;
// Unlike the list box pair, this differs from the result code: CB_ERRSPACE is -2 and the
// notification is -1, the value of CB_ERR.
constexpr int CBN_ERRSPACE = -1;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int CBN_SELENDOK = 9;

// --- Progress bars.
constexpr uint32_t PBM_SETRANGE = WM_USER + 1;
constexpr uint32_t PBM_SETPOS = WM_USER + 2;
constexpr uint32_t PBM_DELTAPOS = WM_USER + 3;
constexpr uint32_t PBM_SETSTEP = WM_USER + 4;
constexpr uint32_t PBM_STEPIT = WM_USER + 5;
constexpr uint32_t PBM_SETRANGE32 = WM_USER + 6;
constexpr uint32_t PBM_GETRANGE = WM_USER + 7;
constexpr uint32_t PBM_GETPOS = WM_USER + 8;

// --- Toolbars and their tooltips.
constexpr uint32_t TB_ENABLEBUTTON = WM_USER + 1;
constexpr uint32_t TB_CHECKBUTTON = WM_USER + 2;
constexpr uint32_t TB_PRESSBUTTON = WM_USER + 3;
constexpr uint32_t TB_HIDEBUTTON = WM_USER + 4;
constexpr uint32_t TB_ISBUTTONENABLED = WM_USER + 9;
constexpr uint32_t TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr uint32_t TB_ADDBITMAP = WM_USER + 19;
constexpr uint32_t TB_ADDBUTTONS = WM_USER + 20;
constexpr uint32_t TB_GETBUTTON = WM_USER + 23;
constexpr uint32_t TB_BUTTONCOUNT = WM_USER + 24;
constexpr uint32_t TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr uint32_t TB_SETBUTTONSIZE = WM_USER + 31;
constexpr uint32_t TB_SETBITMAPSIZE = WM_USER + 32;
constexpr uint32_t TB_AUTOSIZE = WM_USER + 33;
constexpr uint8_t TBSTATE_CHECKED = 0x01;
constexpr uint8_t TBSTATE_PRESSED = 0x02;
constexpr uint8_t TBSTATE_ENABLED = 0x04;
constexpr uint8_t TBSTATE_HIDDEN = 0x08;
constexpr uint8_t TBSTYLE_BUTTON = 0x00;
constexpr uint8_t TBSTYLE_SEP = 0x01;
constexpr uint8_t TBSTYLE_CHECK = 0x02;
constexpr int TTN_GETDISPINFOA = -520;
constexpr int LBN_GETDISPINFOA = -1700;  // a list box's row text from its owner (NMLBDISPINFOA)
constexpr int TTN_NEEDTEXTA = -520;

// --- Owner-drawn items (WM_DRAWITEM, WM_MEASUREITEM).
constexpr unsigned ODT_LISTBOX = 2;
constexpr unsigned ODT_COMBOBOX = 3;
constexpr unsigned ODT_BUTTON = 4;
constexpr unsigned ODT_STATIC = 5;
constexpr unsigned ODA_DRAWENTIRE = 0x0001;
constexpr unsigned ODA_SELECT = 0x0002;
constexpr unsigned ODA_FOCUS = 0x0004;
// The ODS_ values are bits saying how the item looks now, whereas the ODA_ bits say what caused
// the drawing. A state of 0x0011 is an item both selected and focused.
constexpr unsigned ODS_SELECTED = 0x0001;
constexpr unsigned ODS_DISABLED = 0x0004;
constexpr unsigned ODS_CHECKED = 0x0008;
constexpr unsigned ODS_FOCUS = 0x0010;
constexpr unsigned ODS_COMBOBOXEDIT = 0x1000;

// --- System colours (GetSysColor).
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
// The 3D names are aliases of the button colours, defined through them so that each pair stays
// equal.
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// --- Keys the dialog manager knows (WM_KEYDOWN wParam).
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;
// Other virtual keys (letters and digits are their upper-case characters).
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_SPACE = 0x20;
// Virtual keys share numbers with characters: 0x25 is also '%', VK_DELETE is also '.' and VK_F1 is
// also 'p'. Compare them with the wParam of WM_KEYDOWN, not with that of WM_CHAR.
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_DELETE = 0x2E;
// The keypad digits follow one another from here, so digit n is VK_NUMPAD0 + n: 5 is 0x65. They
// differ from the digits of the main keyboard, which are '0' to '9'.
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_MULTIPLY = 0x6A;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_DECIMAL = 0x6E;
constexpr unsigned VK_DIVIDE = 0x6F;
// Function keys are consecutive as well: F5 is VK_F1 + 4, or 0x74.
constexpr unsigned VK_F1 = 0x70;
// The characters noted beside the VK_OEM_ keys are those of a US keyboard, unshifted then shifted;
// other layouts can put different characters on the same codes.
constexpr unsigned VK_OEM_1 = 0xBA;       // ;:
constexpr unsigned VK_OEM_PLUS = 0xBB;    // =+
constexpr unsigned VK_OEM_COMMA = 0xBC;   // ,<
constexpr unsigned VK_OEM_MINUS = 0xBD;   // -_
constexpr unsigned VK_OEM_PERIOD = 0xBE;  // .>
constexpr unsigned VK_OEM_2 = 0xBF;       // /?
constexpr unsigned VK_OEM_3 = 0xC0;       // `~
constexpr unsigned VK_OEM_4 = 0xDB;       // [{
constexpr unsigned VK_OEM_5 = 0xDC;       // \|
constexpr unsigned VK_OEM_6 = 0xDD;       // ]}
constexpr unsigned VK_OEM_7 = 0xDE;       // '"

// --- MessageBeep sounds.
constexpr unsigned MB_BEEP_SIMPLE = 0xFFFFFFFF;

// --- Window data slots (GetWindowLongPtr / SetWindowLongPtr).
constexpr int GWLP_USERDATA = -21;
constexpr int DWLP_MSGRESULT = 0;
// Here the slot numbers pick named fields of a window's record and are not byte offsets into it; a
// slot other than the three listed reads as 0.
constexpr int DWLP_USER = 16;

// --- Packing of message parameters.
constexpr uint16_t LOWORD(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
// Bits above the lower 32 are dropped, and the result is unsigned: 0x012C0004 gives 300, while a
// packed -1 gives 65535.
constexpr uint16_t HIWORD(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
// Masking both halves keeps an oversized or negative low value from spilling into the high word:
// low 4 and high 300 make 0x012C0004.
constexpr uintptr_t MAKEWPARAM(unsigned low, unsigned high) {
  return static_cast<uintptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
// Going through uint32_t means that, where intptr_t has 64 bits, a high word of 0x8000 or more
// does not turn the result negative. A size of 640 by 480 packs as 0x01E00280; signed coordinates
// need each word cast to int16_t when unpacked.
constexpr intptr_t MAKELPARAM(unsigned low, unsigned high) {
  return static_cast<intptr_t>(static_cast<uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
