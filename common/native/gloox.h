// gloox 1.0 (the XMPP client library), as Debian built it: its client base gains members under
// _WIN32, so the headers must see the configuration of the library.
#pragma once
#include "common/native/begin.h"
#include <gloox/chatstatefilter.h>
#include <gloox/chatstatehandler.h>
#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/disco.h>
#include <gloox/error.h>
#include <gloox/message.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagefilter.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesession.h>
#include <gloox/messagesessionhandler.h>
#include <gloox/presence.h>
#include <gloox/presencehandler.h>
#include <gloox/privatexml.h>
#include <gloox/privatexmlhandler.h>
#include <gloox/rosterlistener.h>
#include <gloox/rostermanager.h>
#include <gloox/stanzaextension.h>
#include <gloox/tag.h>
#include "common/native/end.h"
