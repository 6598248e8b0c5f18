#pragma once
// The star base's market as the server reports it: fuel prices and the
// commodity prices by commodity id.
#include <map>
#include "Client/userinterface/u_commodityitem.h"
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cStarBaseData
{
public:
    cStarBaseData() : fuelBuyPrice(1.0f), fuelSellPrice(1.0f) {}

    float fuelBuyPrice;
    float fuelSellPrice;
    std::map<DWORD, sCommodityItem> commodities;
};

} // namespace USERINTERFACE
