#pragma once
namespace app {
// Fills a newly created program folder with a demo practice (practice and doctor
// data, a few patients), so that the program can be tried at once. The data is
// invented and named as demo data.
void fillDemoPractice();
}  // namespace app
