#pragma once
// Install functions of the stock handler files that InstallStockHandlers
// and InstallGoodsReceiptHandlers call.
namespace vendrana::loop {

// Window 81 and its progress windows, command 4572.
void InstallStocktakingHandlers();

} // namespace vendrana::loop
