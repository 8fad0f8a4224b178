#pragma once

class TestDb;

// Riders A (GP, paid), B_1 (GP, not paid), C (hidden), D12 (TC, paid).
// A: laps 12.0, 11.0, 11.5 (closes a struck-out period), 13.0 struck out.
// B_1: laps 10.0, 10.5 (closes a period). C: lap 9.0. D12: 11.8, 11.9, 11.7
// (closes a period).
void seedResultsDay(TestDb &t);
