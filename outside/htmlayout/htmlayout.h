// The page engine as the program includes it: C functions, control values, event handlers and
// behaviours, the element wrapper and the host templates.
#pragma once
#include "outside/htmlayout/HtmlayoutApi.h"
#include "outside/htmlayout/JsonValue.h"
#include "outside/htmlayout/EventHandler.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/ElementNotify.h"
#include "outside/htmlayout/HtmlayoutHost.h"
