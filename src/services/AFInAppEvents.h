/*
 * Gives the reported names one spelling in code, as compile-time constants with no state, so they
 * can be used even while other statics are being initialised. The identifier is for callers and
 * the string is what gets reported: renaming an identifier touches only code, while changing a
 * string starts a different name in the reports. The constants are plain char pointers, so compare
 * their text, for example through std::string, because == compares addresses.
 */
#pragma once

namespace lr::Analytics {

// The event-name vocabulary of the attribution service.
struct AFInAppEvents {
    // Names for this game's own flow: the shop, the level run and the two rewarded ads, one for
    // coins and one for a revive.
    static constexpr const char* SHOP_BUTTON_CLICKED = "af_shop_button_clicked";
    static constexpr const char* LEVEL_START = "af_level_start";
    static constexpr const char* LEVEL_ACHIEVED = "af_level_achieved";
    static constexpr const char* LEVEL_RESTART = "af_level_restart";
    static constexpr const char* AD_COINS_VIEWED = "af_ad_coins_viewed";
    static constexpr const char* AD_REVIVE_VIEWED = "af_ad_revive_viewed";
    static constexpr const char* ADD_PAYMENT_INFO = "af_add_payment_info";
    static constexpr const char* ADD_TO_CART = "af_add_to_cart";
    // The string writes "wishlist" as one word although the identifier splits it, so the string
    // can't be derived from the identifier.
    static constexpr const char* ADD_TO_WISH_LIST = "af_add_to_wishlist";
    static constexpr const char* COMPLETE_REGISTRATION = "af_complete_registration";
    static constexpr const char* TUTORIAL_COMPLETION = "af_tutorial_completion";
    static constexpr const char* INITIATED_CHECKOUT = "af_initiated_checkout";
    static constexpr const char* PURCHASE = "af_purchase";
    static constexpr const char* RATE = "af_rate";
    static constexpr const char* SEARCH = "af_search";
    // Singular in the identifier, plural in the string; the string is the one that counts in
    // reports.
    static constexpr const char* SPENT_CREDIT = "af_spent_credits";
    static constexpr const char* ACHIEVEMENT_UNLOCKED = "af_achievement_unlocked";
    static constexpr const char* CONTENT_VIEW = "af_content_view";
    static constexpr const char* TRAVEL_BOOKING = "af_travel_booking";
    static constexpr const char* SHARE = "af_share";
    static constexpr const char* INVITE = "af_invite";
    static constexpr const char* LOGIN = "af_login";
    static constexpr const char* RE_ENGAGE = "af_re_engage";
    static constexpr const char* UPDATE = "af_update";
    static constexpr const char* OPENED_FROM_PUSH_NOTIFICATION = "af_opened_from_push_notification";
    static constexpr const char* LOCATION_CHANGED = "af_location_changed";
    static constexpr const char* LOCATION_COORDINATES = "af_location_coordinates";
    static constexpr const char* ORDER_ID = "af_order_id";
    static constexpr const char* CLICKED_BUTTON = "af_clicked_button";
    static constexpr const char* AD_TYPE = "af_ad_type";
    // From here on the names describe details that go with an event rather than things that
    // happen: LEVEL_START is an event, LEVEL says which level it concerns.
    static constexpr const char* LEVEL = "af_level";
    static constexpr const char* SCORE = "af_score";
    static constexpr const char* SUCCESS = "af_success";
    static constexpr const char* PRICE = "af_price";
    static constexpr const char* CONTENT_TYPE = "af_content_type";
    static constexpr const char* CONTENT_ID = "af_content_id";
    static constexpr const char* CONTENT_LIST = "af_content_list";
    static constexpr const char* CURRENCY = "af_currency";
    static constexpr const char* QUANTITY = "af_quantity";
    static constexpr const char* REGSITRATION_METHOD = "af_registration_method";
    static constexpr const char* PAYMENT_INFO_AVAILIBLE = "af_payment_info_available";
    static constexpr const char* MAX_RATING_VALUE = "af_max_rating_value";
    static constexpr const char* RATING_VALUE = "af_rating_value";
    static constexpr const char* SEARCH_STRING = "af_search_string";
    // The A and B names are separate keys, so one event can carry both dates, and both
    // destinations, without one value replacing the other.
    static constexpr const char* DATE_A = "af_date_a";
    static constexpr const char* DATE_B = "af_date_b";
    static constexpr const char* DESTINATION_A = "af_destination_a";
    static constexpr const char* DESTINATION_B = "af_destination_b";
    static constexpr const char* DESCRIPTION = "af_description";
    static constexpr const char* CLASS = "af_class";
    static constexpr const char* EVENT_START = "af_event_start";
    static constexpr const char* EVENT_END = "af_event_end";
    // The strings of both coordinates are shortened, to "af_lat" and "af_long", unlike their
    // identifiers.
    static constexpr const char* LATITUDE = "af_lat";
    static constexpr const char* LONGTITUDE = "af_long";
    static constexpr const char* CUSTOMER_USER_ID = "af_customer_user_id";
    static constexpr const char* VALIDATED = "af_validated";
    // A different key from PRICE: an amount reported under one does not appear under the other.
    static constexpr const char* REVENUE = "af_revenue";
    static constexpr const char* RECEIPT_ID = "af_receipt_id";
    // Numbered slots, counted from 1, whose names say nothing of their content. Whoever sends one
    // and whoever reads the report must agree on its meaning, and reusing a slot for something
    // else mixes the two in the same column.
    static constexpr const char* PARAM_1 = "af_param_1";
    static constexpr const char* PARAM_2 = "af_param_2";
    static constexpr const char* PARAM_3 = "af_param_3";
    static constexpr const char* PARAM_4 = "af_param_4";
    static constexpr const char* PARAM_5 = "af_param_5";
    static constexpr const char* PARAM_6 = "af_param_6";
    static constexpr const char* PARAM_7 = "af_param_7";
    static constexpr const char* PARAM_8 = "af_param_8";
    static constexpr const char* PARAM_9 = "af_param_9";
    static constexpr const char* PARAM_10 = "af_param_10";
};

} // namespace lr::Analytics
