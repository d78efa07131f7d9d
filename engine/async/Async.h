#pragma once

// Everything a coroutine of the game needs: Task, waits, completion sources.
#include "engine/async/CompletionSource.h"
#include "engine/async/Delay.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
