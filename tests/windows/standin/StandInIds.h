/* Dispatch ids of the stand-in node program, shared by its IDL and its C++ code. They are
   deliberately sparse and unordered: the adapter must learn them, never assume them. */
#pragma once

#define SI_ID_CONNECTTO 0x101
#define SI_ID_DISCONNECTALL 0x102
#define SI_ID_SETTRANSMIT 0x10a
#define SI_ID_GETCONNECTIONCOUNT 0x10b
#define SI_ID_ISCONNECTEDTO 0x10c
#define SI_ID_GETNODELIST 0x115
#define SI_ID_PLAYWAVEFILE 0x116
#define SI_ID_GETSTATIONSETTINGS 0x117
#define SI_ID_GETBUSY 0x120
#define SI_ID_SETBUSY 0x121
#define SI_ID_SENDCHATTEXT 0x130
#define SI_ID_GETLISTENONLY 0x131
#define SI_ID_SETLISTENONLY 0x132

#define SI_ID_GETCALLSIGN 0x201
#define SI_ID_GETNAME 0x202
#define SI_ID_SETNAME 0x203
#define SI_ID_COMMITSETTINGS 0x204
#define SI_ID_GETLOCATION 0x205

#define SI_EV_CLOSING 0x47
#define SI_EV_DISCONNECTED 0x13
#define SI_EV_CONNECTED 0x12
#define SI_EV_RX 0x31
#define SI_EV_PTT 0x3a
#define SI_EV_TX 0x33
#define SI_EV_CARRIERDETECT 0x29
#define SI_EV_CHATTEXTRECEIVED 0x5

/* The control interface's members. */
#define SI_CTL_RESET 1
#define SI_CTL_SETRESULT 2
#define SI_CTL_FAIL 3
#define SI_CTL_RAISE 4
#define SI_CTL_RAISEDURING 5
#define SI_CTL_TAKELOG 6
#define SI_CTL_PROVIDECLASSINFO 7
#define SI_CTL_SINKCOUNT 8
#define SI_CTL_PROCESSID 9
#define SI_CTL_VANISH 10
#define SI_CTL_BUSY 11
#define SI_CTL_OBJECTCOUNT 12
#define SI_CTL_TRACKMEMORY 13
#define SI_CTL_OPENBLOCKS 14
#define SI_CTL_TOLD 15
#define SI_CTL_PENDINGEVENTS 16

/* DStandInControl::Raise: when the event is raised, and how its arguments travel. */
#define SI_RAISE_NOW 0
#define SI_RAISE_FROM_TIMER 1
#define SI_RAISE_FROM_THREAD 2
#define SI_RAISE_BYREF 8
#define SI_RAISE_NAMED 16 /* every argument named, in an order other than the declared one */

/* DStandInControl::Fail: once or always; as an exception (scode or wCode), as the call's result,
   or by the server's process ending. */
#define SI_FAIL_ALWAYS 1
#define SI_FAIL_AS_RESULT 2
#define SI_FAIL_AS_WCODE 4
#define SI_FAIL_BY_VANISHING 8 /* the server process ends inside the call */
#define SI_FAIL_BY_HANGING 16  /* the server does not answer for "number" milliseconds, then does */
