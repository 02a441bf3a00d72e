#pragma once

// Makes the running test function fail on any warning that QML prints (binding loops,
// reference and type errors, missing properties, failed loads). Call it from init().
void failOnQmlWarnings();
